// The score store's promises, the same for both backends: SQLite in a temporary folder and a
// real PostgreSQL started for the test (skipped, saying why, when it cannot be).
#include <gtest/gtest.h>

#include "server/store/ScoreStore.h"
#include "support/TempFolder.h"
#include "PostgresInstance.h"

namespace {

using scores::ScoreRecord;

class ScoreStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string database = folder / "scores.sqlite";
    if (GetParam() == "PostgreSQL") {
      // One cluster per process, stopped at exit.
      static pgtest::PostgresInstance postgres;
      if (!postgres.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << postgres.Why();
      database = postgres.Url();
      // Each test its own schema name, since the cluster is shared by the run.
      schema = std::string("test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::string error;
    store = scores::OpenScoreStore(database, &error);
    ASSERT_TRUE(store) << error;
  }

  ScoreRecord Submit(const std::string& id, const std::string& name, std::int64_t score) {
    std::string error;
    auto stored = store->Submit(schema, {id, name, "pic-" + id, score, 0}, &error);
    EXPECT_TRUE(stored) << error;
    return stored.value_or(ScoreRecord{});
  }
  std::vector<std::string> TopNames(int count) {
    std::string error;
    auto top = store->Top(schema, count, &error);
    EXPECT_TRUE(top) << error;
    std::vector<std::string> out;
    for (const auto& r : top.value_or(std::vector<ScoreRecord>{}))
      out.push_back(r.userName + ":" + std::to_string(r.score) + "#" + std::to_string(r.position));
    return out;
  }

  test_support::TempFolder folder{"scorestore"};
  std::string schema = "Game";
  std::unique_ptr<scores::ScoreStore> store;
};

TEST_P(ScoreStoreTest, KeepsTheBestScoreAndRanksTiesByWhoReachedThemFirst) {
  EXPECT_EQ(Submit("a", "Ann", 300).position, 1);
  EXPECT_EQ(Submit("b", "Bo", 500).position, 1);
  EXPECT_EQ(Submit("c", "Cy", 300).position, 3) << "a tie ranks behind whoever reached it first";
  const ScoreRecord worse = Submit("b", "Bob", 20);
  EXPECT_EQ(worse.score, 500);
  EXPECT_EQ(worse.userName, "Bob");
  EXPECT_EQ(worse.position, 1);
  // Reaching the tie again does not move Ann behind Cy; beating it does move Cy ahead.
  Submit("a", "Ann", 300);
  EXPECT_EQ(TopNames(10), (std::vector<std::string>{"Bob:500#1", "Ann:300#2", "Cy:300#3"}));
  Submit("c", "Cy", 301);
  EXPECT_EQ(TopNames(2), (std::vector<std::string>{"Bob:500#1", "Cy:301#2"}));

  std::string error;
  auto ann = store->Find(schema, "a", &error);
  ASSERT_TRUE(ann) << error;
  EXPECT_EQ(ann->position, 3);
  EXPECT_EQ(ann->pictureUrl, "pic-a");
  EXPECT_FALSE(store->Find(schema, "nobody", &error));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(store->Top("OtherGame", 10, &error)->empty()) << "schemas are separate boards";
}

TEST_P(ScoreStoreTest, StoresHostileTextVerbatimThroughBoundParameters) {
  const std::string names[] = {"Robert'); DROP TABLE scores;--", "\xE2\x98\x83 snow \"man\"", "50% _off_ \\ ?1 $1"};
  for (std::size_t i = 0; i < std::size(names); ++i) Submit(names[i], names[i], std::int64_t(10 + i));
  const std::int64_t big = INT64_MAX;
  EXPECT_EQ(Submit("max", "Max", big).score, big);
  std::string error;
  auto top = store->Top(schema, 10, &error);
  ASSERT_TRUE(top) << error;
  ASSERT_EQ(top->size(), 4u);
  EXPECT_EQ((*top)[0].score, big);
  EXPECT_EQ((*top)[1].userId, names[2]);
  EXPECT_EQ((*top)[2].userName, names[1]);
  EXPECT_EQ((*top)[3].userId, names[0]);
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& test) { return test.param; });

}  // namespace
