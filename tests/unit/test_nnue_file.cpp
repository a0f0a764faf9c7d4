// The net file: its layout, a net written and read back unchanged, every
// kind of damaged file refused with its own message while the net in use
// stays, and the embedded net.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/unit/nnue_helpers.h"

namespace {

// The top byte is widened to uint32_t before its shift, because as a promoted int a byte of 0x80
// or more would be shifted into the sign bit. The caller must leave four readable bytes from at,
// since nothing checks the range.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
// The low word comes first. Le32 returns an unsigned value, so widening it cannot smear a sign bit
// over the high half.
uint64_t Le64(const std::vector<uint8_t>& b, size_t at) { return Le32(b, at) | (uint64_t)Le32(b, at + 4) << 32; }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A file name of this test's own: the tests may run side by side.
std::string TempPath(const char* what) {
  // Google Test has a current test only while one runs, so this must be called from within a test
  // body. The process id keeps apart two runs of the same test.
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + "sorlet_" + t->name() + "_" + std::to_string(getpid()) + "_" + what;
}

// A failed ASSERT leaves only this helper, not the test that called it; the failure is recorded
// and the caller goes on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  // An empty vector may have a null data(), so nothing is written then and the file is left with
  // length zero, which the "empty" case needs.
  if (!bytes.empty()) {
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here rather
  // than at fwrite.
  ASSERT_EQ(fclose(f), 0);
}

// A file that cannot be opened gives an empty vector rather than an error, so callers see it as a
// mismatch of size or content.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(NnueFile, HashIsFnv1a64) {
  // With no bytes to mix in, the hash is FNV's 64-bit starting value, and the null pointer must
  // not be read.
  EXPECT_EQ(NetHash(nullptr, 0), 0xcbf29ce484222325ULL);
  EXPECT_EQ(NetHash((const uint8_t*)"a", 1), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(NetHash((const uint8_t*)"foobar", 6), 0x85944171f73967e8ULL);
}

// The layout the trainer writes: the header's words at their offsets, then
// the weights little-endian in the order of the format.
TEST(NnueFile, LayoutOfTheFormat) {
  const int H = NNUE_HIDDEN;
  const std::unique_ptr<Net> net = ZeroNet();
  // Each weight set here has a distinct place and value, so that a swapped index, a wrong stride
  // or a wrong byte order shows at the offsets checked below.
  net->ftWeights[1 * H + 2] = 0x1234;
  net->ftBias[5] = -2;
  net->outWeights[3][H + 1] = -7;
  net->outBias[NNUE_BUCKETS - 1] = 0x01020304;
  const std::vector<uint8_t> b = NetBytes(net.get());
  // A header of 48 bytes, then 16-bit input weights, hidden biases and output weights (two halves
  // of H for each bucket), and last one 32-bit bias for each bucket.
  ASSERT_EQ(b.size(), 48u + 2 * 768 * H + 2 * H + 2 * NNUE_BUCKETS * 2 * H + 4 * NNUE_BUCKETS);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "SORLNNUE");
  const uint32_t words[] = {1, 768, (uint32_t)H, NNUE_BUCKETS, 1, 255, 64, 400};
  for (int i = 0; i < 8; i++) EXPECT_EQ(Le32(b, 8 + 4 * i), words[i]) << "word " << i;
  // The hash sits in the header's last eight bytes and covers only what follows the header, so
  // changing a header word leaves it valid.
  EXPECT_EQ(Le64(b, 40), NetHash(b.data() + 48, b.size() - 48));
  const size_t bias = 48 + 2 * 768 * (size_t)H, out = bias + 2 * H;
  // Weights lie input by input, so input 1, unit 2 is element H + 2, two bytes each, with the low
  // byte 0x34 of 0x1234 first.
  EXPECT_EQ(b[48 + 2 * (H + 2)], 0x34);
  EXPECT_EQ(b[48 + 2 * (H + 2) + 1], 0x12);
  // Bias 5 starts 10 bytes in, and -2 is 0xFFFE in two's complement, stored as FE FF.
  EXPECT_EQ(b[bias + 10], 0xFE);
  EXPECT_EQ(b[bias + 11], 0xFF);
  // Bucket 3 starts after three rows of 2 * H weights, and unit 1 of the second half is H + 1
  // within its row. The low byte of -7 (0xFFF9) is F9.
  EXPECT_EQ(b[out + 2 * (3 * 2 * H + H + 1)], 0xF9);
  EXPECT_EQ(Le32(b, b.size() - 4), 0x01020304u);
}

TEST(NnueFile, WrittenAndReadBackIsTheSame) {
  // Input weights and biases may take the whole int16 range, but output weights stay within the
  // bound, past which the reader refuses a net.
  const std::unique_ptr<Net> net = RandomNet(5, 32767, 32767, NNUE_OUT_WEIGHT_MAX);
  const std::vector<uint8_t> bytes = NetBytes(net.get());
  char message[NET_MESSAGE_SIZE];

  const std::unique_ptr<Net> fromMemory = ZeroNet(), fromFile = ZeroNet();
  ASSERT_TRUE(ReadNet(fromMemory.get(), bytes.data(), bytes.size(), "memory", message)) << message;
  const std::string path = TempPath("net.nnue");
  ASSERT_TRUE(WriteNetFile(net.get(), path.c_str(), message)) << message;
  EXPECT_EQ(ReadBytes(path), bytes);
  ASSERT_TRUE(ReadNetFile(fromFile.get(), path.c_str(), message)) << message;
  remove(path.c_str());

  Position* pos = NewPosition();
  for (const Net* back : {fromMemory.get(), fromFile.get()}) {
    EXPECT_EQ(NetBytes(back), bytes);
    EXPECT_EQ(back->hash, Le64(bytes, 40));
    // Equal bytes alone would not reveal a weight that NetBytes left out or misplaced in step with
    // the reader, so the arrays are compared directly too.
    EXPECT_EQ(memcmp(back->ftWeights, net->ftWeights, sizeof net->ftWeights), 0);
    EXPECT_EQ(memcmp(back->ftBias, net->ftBias, sizeof net->ftBias), 0);
    EXPECT_EQ(memcmp(back->outWeights, net->outWeights, sizeof net->outWeights), 0);
    EXPECT_EQ(memcmp(back->outBias, net->outBias, sizeof net->outBias), 0);
    for (const std::string& fen : GameStarts()) {
      ASSERT_TRUE(SetFen(pos, fen.c_str()));
      EXPECT_EQ(NnueEvaluate(back, pos), NnueEvaluate(net.get(), pos)) << fen;
    }
  }
  FreePosition(pos);
}

// Each damage has its own message, "path: reason", and the net in use,
// loaded from other bytes first, stays as it was.
TEST(NnueFile, DamagedFilesRefused) {
  // The two nets come from different seeds, so a refused load that still replaced the net in use
  // would be noticed.
  const std::vector<uint8_t> good = NetBytes(RandomNet(6, 400, 400, NNUE_OUT_WEIGHT_MAX).get());
  const std::vector<uint8_t> inUse = NetBytes(RandomNet(7, 400, 400, NNUE_OUT_WEIGHT_MAX).get());
  const size_t N = good.size();
  // An output weight past the bound, the hash made right again.
  std::vector<uint8_t> wide = good;
  // Counted back from the end: past the bucket biases, then past the rows of bucket 3 up to the
  // last, which lands on the start of bucket 3; input 7 is 14 bytes further.
  const size_t weight = N - 4 * NNUE_BUCKETS - 2 * (size_t)(NNUE_BUCKETS - 3) * 2 * NNUE_HIDDEN + 2 * 7;
  wide[weight] = 128;
  wide[weight + 1] = 0;
  // Without a matching hash the file would be refused as damaged, and the check of the weight's
  // range would not be reached.
  const uint64_t h = NetHash(wide.data() + 48, N - 48);
  for (int i = 0; i < 8; i++) wide[40 + i] = (uint8_t)(h >> (8 * i));

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;  // the message after "path: ", up to its end or a number that varies
  };
  // Replaces one header word and leaves size, weights and hash valid, so only that word can be the
  // cause of the refusal. For example, with(12, 769) turns the input count 768 into 769.
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    Put32(b, at, v);
    return b;
  };
  // Flips a single bit and keeps the size, so the hash is what must catch it. At offset 45 the bit
  // is in the stored hash itself, with the weights intact.
  auto flipped = [&](size_t at) {
    std::vector<uint8_t> b = good;
    b[at] ^= 0x10;
    return b;
  };
  std::vector<uint8_t> longer = good, doubled = good, badMagic = good;
  longer.push_back(0);
  // The copy is taken from good, as a vector must not be given a range of its own elements to
  // insert.
  doubled.insert(doubled.end(), good.begin(), good.end());
  badMagic[3] = 'X';
  const std::string n = std::to_string(N);
  // The cases also fix which check speaks first: four bytes are refused for the magic, not the
  // length, while 20 bytes with a good magic are reported as a cut header.
  const Case cases[] = {
      {"empty", {}, "empty file"},
      {"short", {'S', 'O', 'R', 'L'}, "not a Sorlet network (bad magic)"},
      {"magic", badMagic, "not a Sorlet network (bad magic)"},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20),
       "truncated: 20 bytes, a network's header alone has 48"},
      {"version", with(8, 2), "network version 2, this build reads version 1"},
      {"inputs", with(12, 769), "inputs 769, this build has 768"},
      {"hidden", with(16, 512), "hidden size 512, this build has " + std::to_string(NNUE_HIDDEN)},
      {"buckets", with(20, 1), "output buckets 1, this build has " + std::to_string(NNUE_BUCKETS)},
      {"activation", with(24, 0), "activation 0, this build has 1"},
      {"qa", with(28, 127), "QA 127, this build has 255"},
      {"qb", with(32, 128), "QB 128, this build has 64"},
      {"scale", with(36, 600), "scale 600, this build has 400"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 48),
       "truncated: 48 bytes, a network of this architecture has " + n},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1),
       "truncated: " + std::to_string(N - 1) + " bytes, a network of this architecture has " + n},
      {"one byte longer", longer,
       std::to_string(N + 1) + " bytes, a network of this architecture has " + n + ": data after the weights"},
      {"twice as long", doubled,
       std::to_string(2 * N) + " bytes, a network of this architecture has " + n + ": data after the weights"},
      {"weight byte", flipped(48 + 1001), "weights damaged: their hash is "},
      {"last byte", flipped(N - 1), "weights damaged: their hash is "},
      {"hash byte", flipped(45), "weights damaged: their hash is "},
      {"wide weight", wide, "output weight 128 (bucket 3, input 7) is outside -127..127"},
  };

  char message[NET_MESSAGE_SIZE];
  ASSERT_TRUE(LoadNetBytes(inUse.data(), inUse.size(), "in use", message)) << message;
  const uint64_t inUseHash = nnueNet.hash;
  // The hash field is compared on its own because NetBytes works the hash out from the weights, so
  // a stale field would not show in the bytes.
  auto unchanged = [&](const std::string& what) {
    EXPECT_EQ(NetBytes(&nnueNet), inUse) << what;
    EXPECT_EQ(nnueNet.hash, inUseHash) << what;
    EXPECT_STREQ(nnueSource, "in use") << what;
  };
  for (const Case& c : cases) {
    const std::string path = TempPath("damaged.nnue");
    WriteBytes(path, c.bytes);
    EXPECT_FALSE(LoadNetFile(path.c_str(), message)) << c.what;
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves room
    // for the hashes that follow some reasons.
    EXPECT_EQ(std::string(message).rfind(path + ": " + c.reason, 0), 0u) << c.what << ": " << message;
    unchanged(c.what);
    remove(path.c_str());
    // The same bytes from memory.
    EXPECT_FALSE(LoadNetBytes(c.bytes.data(), c.bytes.size(), "bytes", message)) << c.what;
    EXPECT_EQ(std::string(message).rfind("bytes: " + c.reason, 0), 0u) << c.what << ": " << message;
    unchanged(c.what);
  }

  // Files that cannot be read at all.
  const std::string missing = TempPath("missing.nnue"), folder = TempPath("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The missing path fails at the open, whereas a folder can be opened and fails only at the first
  // read, so both error branches are reached.
  const std::pair<std::string, std::string> unreadable[] = {
      {missing, "cannot open (No such file or directory)"},
      {folder, "cannot read (Is a directory)"},
  };
  for (const auto& u : unreadable) {
    EXPECT_FALSE(LoadNetFile(u.first.c_str(), message));
    // Here the whole message is compared, including the system's own error text.
    EXPECT_EQ(message, u.first + ": " + u.second);
    unchanged(u.first);
  }
  rmdir(folder.c_str());

  // The good file is taken, and named.
  const std::string path = TempPath("good.nnue");
  // Loading after all those refusals shows that a failed load does not block a later one.
  WriteBytes(path, good);
  ASSERT_TRUE(LoadNetFile(path.c_str(), message)) << message;
  EXPECT_EQ(NetBytes(&nnueNet), good);
  EXPECT_EQ(nnueSource, path);
  remove(path.c_str());
}

// A long path is cut in the message, never the reason.
TEST(NnueFile, LongPathKeepsTheReason) {
  // The path alone is more than twice the message buffer, so the message cannot hold it whole.
  const std::string path = "/no/such/folder/" + std::string(2 * NET_MESSAGE_SIZE, 'x') + ".nnue";
  char message[NET_MESSAGE_SIZE];
  EXPECT_FALSE(LoadNetFile(path.c_str(), message));
  const std::string text = message;
  EXPECT_LT(text.size(), (size_t)NET_MESSAGE_SIZE);
  // The last ten characters are the end of "(No such file or directory)", which survives only if
  // the path is what gets shortened.
  EXPECT_EQ(text.substr(text.size() - 10), "directory)") << text;
}

// The build embeds the file it names (the committed net in nets/
// unless told otherwise), which loads as any file does.
TEST(NnueFile, EmbeddedNetIsTheFileBuiltIn) {
  size_t size;
  const uint8_t* bytes = EmbeddedNetBytes(&size);
  const std::vector<uint8_t> file = ReadBytes(EmbeddedNetFile());
  // This must stop the test on a mismatch, since the memcmp below reads size bytes from the file's
  // copy.
  ASSERT_EQ(size, file.size());
  EXPECT_EQ(memcmp(bytes, file.data(), size), 0);
  char message[NET_MESSAGE_SIZE];
  // Earlier tests in the same process may have left another net loaded, so the source and the
  // weights are checked after this call.
  ASSERT_TRUE(InitNnue(message)) << message;
  EXPECT_STREQ(nnueSource, "embedded");
  EXPECT_EQ(NetBytes(&nnueNet), file);
}
