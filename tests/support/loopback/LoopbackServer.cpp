/*
 * Gives network tests a real server to talk to, over plain HTTP or over TLS with a certificate
 * made on the spot. TestCertificate writes its PEM files, TestServer reads them by path when
 * constructed, and Start binds a port and hands accepting to a thread that the destructor stops
 * and joins. Set-up failures throw, so a test does not go on with a half-made server.
 */
#include "loopback/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace loopback {

namespace {

void _Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

}  // namespace

// The folder is declared before the two paths, so it exists when they are built from it.
TestCertificate::TestCertificate() : _cert(_folder / "cert.pem"), _key(_folder / "key.pem") {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  _Check(key != nullptr, "key generation");
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  _Check(cert != nullptr, "X509_new");
  // The field counts from zero, so 2 means X.509 version 3, the version that allows the extensions
  // added below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from an hour ago until a day ahead, so a small clock difference does not make it not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  _Check(X509_set_pubkey(cert.get(), key.get()) == 1, "set_pubkey");
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equals subject, which makes it self-signed; copied only after the name has its entry.
  X509_set_issuer_name(cert.get(), name);

  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  // CA:TRUE lets a client load this certificate as its own trust root, and the IP entry is what
  // clients match when the URL holds an address instead of a host name.
  const std::pair<int, const char*> extensions[] = {
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_subject_alt_name, "IP:127.0.0.1"},
  };
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    _Check(extension != nullptr, "extension");
    X509_add_ext(cert.get(), extension, -1);
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers every field and extension set above.
  _Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

  std::unique_ptr<BIO, decltype(&BIO_free)> certFile(BIO_new_file(_cert.c_str(), "w"), &BIO_free);
  std::unique_ptr<BIO, decltype(&BIO_free)> keyFile(BIO_new_file(_key.c_str(), "w"), &BIO_free);
  _Check(certFile && keyFile, "opening the PEM files");
  _Check(PEM_write_bio_X509(certFile.get(), cert.get()) == 1, "writing the certificate");
  // No cipher or passphrase is given, so the key is written unencrypted and the server can load it
  // without a prompt.
  _Check(PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "writing the key");
}

// Only the certificate's paths are used here, and the pointer is not kept; null selects plain
// HTTP.
TestServer::TestServer(const TestCertificate* tls) : _tls(tls != nullptr) {
  if (tls) {
    _server = std::make_unique<httplib::SSLServer>(tls->CertPath().c_str(), tls->KeyPath().c_str());
  } else {
    _server = std::make_unique<httplib::Server>();
  }
  if (!_server->is_valid()) throw std::runtime_error("test server could not be set up");
}

void TestServer::Start() {
  // Listening starts here; the thread only accepts, so requests made before it runs just queue.
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("test server could not bind");
  _thread = std::thread([this] {
    _server->listen_after_bind();
    // Lets the wait in Start finish even if listening ends at once and is_running is never seen
    // true.
    _listenEnded = true;
  });
  // stop() only works once the server runs; a test that ends at once would otherwise hang.
  while (!_server->is_running() && !_listenEnded) std::this_thread::yield();
}

// Stopping makes listen_after_bind return, so the join can finish. If Start was never called,
// there is no thread to join.
TestServer::~TestServer() {
  _server->stop();
  if (_thread.joinable()) _thread.join();
}

// The port is only known after Start; before that it is still -1. The path must bring its own
// leading slash.
std::string TestServer::Url(const std::string& path) const {
  return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

// Binds with port 0 so the system picks a free one, reads the number back, then closes the socket
// without ever listening on it.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  // Closed before the result is checked, so the descriptor is not leaked when the function throws.
  close(fd);
  if (!bound) throw std::runtime_error("could not reserve a port");
  return ntohs(address.sin_port);
}

}  // namespace loopback
