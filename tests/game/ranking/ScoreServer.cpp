#include "ScoreServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/platform/Http.h"

namespace rankingtest {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ranking-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

namespace {

void _Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

}  // namespace

TestCertificate::TestCertificate() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  _Check(key != nullptr, "key generation");
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  _Check(cert != nullptr, "X509_new");
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  _Check(X509_set_pubkey(cert.get(), key.get()) == 1, "set_pubkey");
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  const std::pair<int, const char*> extensions[] = {
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_subject_alt_name, "IP:127.0.0.1"},
  };
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    _Check(extension != nullptr, "extension");
    X509_add_ext(cert.get(), extension, -1);
    X509_EXTENSION_free(extension);
  }
  _Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");
  std::unique_ptr<BIO, decltype(&BIO_free)> certFile(BIO_new_file(CertPath().c_str(), "w"), &BIO_free);
  std::unique_ptr<BIO, decltype(&BIO_free)> keyFile(BIO_new_file(KeyPath().c_str(), "w"), &BIO_free);
  _Check(certFile && keyFile, "opening the PEM files");
  _Check(PEM_write_bio_X509(certFile.get(), cert.get()) == 1, "writing the certificate");
  _Check(PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
         "writing the key");
}

void Gate::Open() {
  std::lock_guard lock(_mutex);
  _open = true;
  _changed.notify_all();
}

void Gate::Wait() {
  std::unique_lock lock(_mutex);
  _changed.wait_for(lock, std::chrono::seconds(20), [this] { return _open; });
}

ScoreServer::ScoreServer(const TestCertificate* tls) : _tls(tls != nullptr) {
  if (tls) _server = std::make_unique<httplib::SSLServer>(tls->CertPath().c_str(), tls->KeyPath().c_str());
  else _server = std::make_unique<httplib::Server>();
  if (!_server->is_valid()) throw std::runtime_error("test server could not be set up");
  // One request per connection: stopping then never waits out an idle keep-alive.
  _server->set_keep_alive_max_count(1);
  _server->Post("/games_score_api/", [this](const httplib::Request& req, httplib::Response& res) {
    Handler handler;
    {
      std::lock_guard lock(_mutex);
      _requests.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"),
                           req.get_header_value("Accept")});
      handler = _handler;
    }
    if (handler) handler(req, res);
  });
}

ScoreServer::~ScoreServer() {
  _server->stop();
  if (_thread.joinable()) _thread.join();
}

void ScoreServer::SetHandler(Handler handler) {
  std::lock_guard lock(_mutex);
  _handler = std::move(handler);
}

void ScoreServer::Start() {
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("test server could not bind");
  _thread = std::thread([this] {
    _server->listen_after_bind();
    _listenEnded = true;
  });
  while (!_server->is_running() && !_listenEnded) std::this_thread::yield();
}

std::string ScoreServer::Url(const std::string& path) const {
  return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<ReceivedRequest> ScoreServer::Requests() {
  std::lock_guard lock(_mutex);
  return _requests;
}

int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!bound) throw std::runtime_error("could not reserve a port");
  return ntohs(address.sin_port);
}

bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::HttpClient::Shared().Poll(5);
    rt.StepFixed();
  }
  return done();
}

}  // namespace rankingtest
