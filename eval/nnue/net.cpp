/*
 * Turns the bytes of a network file into a Net and back. File and memory loads all pass through
 * ReadNetSized, which checks the header, size, hash and output weights before it stores anything,
 * so a refused net leaves the old one as it was. The Load functions fill the shared nnueNet and
 * name its origin in nnueSource only after success. WriteNet uses the same offsets and field table
 * as the reader, and failures are worded by Refuse, whose false the callers pass on.
 */
#include "eval/nnue/net.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Net nnueNet;
char nnueSource[NET_SOURCE_SIZE];

// 64-bit FNV-1a: xor first, then multiply, with the product wrapping modulo 2^64. Changing the
// constants or the order would make existing files fail their hash check.
uint64_t NetHash(const uint8_t* bytes, size_t n) {
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < n; i++) {
    h ^= bytes[i];
    h *= 1099511628211ULL;
  }
  return h;
}

// Little-endian fields, whatever the host's order.
static uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 128 or more shifted by 24
  // would not fit.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
// The 16 bits are taken as unsigned first and then reread as signed, so bytes FF FF give 65535 and
// then -1.
static int16_t Get16(const uint8_t* p) { return (int16_t)(uint16_t)(p[0] | p[1] << 8); }
// The high word must be 64 bits wide before the shift, as shifting a 32-bit value by 32 is
// undefined.
static uint64_t Get64(const uint8_t* p) { return Get32(p) | (uint64_t)Get32(p + 4) << 32; }
static void Put16(uint8_t* p, int16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)((uint16_t)v >> 8);
}
static void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}
static void Put64(uint8_t* p, uint64_t v) {
  Put32(p, (uint32_t)v);
  Put32(p + 4, (uint32_t)(v >> 32));
}

static bool Refuse(char* message, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// "name: reason"; a long name is cut so that the reason always shows.
static bool Refuse(char* message, const char* name, const char* format, ...) {
  char reason[NET_MESSAGE_SIZE / 2];
  va_list args;
  va_start(args, format);
  vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  // The 3 pays for the colon, the space and the terminating zero. The reason fills at most half
  // the buffer, which leaves the rest for the name.
  const int room = NET_MESSAGE_SIZE - 3 - (int)strlen(reason);
  snprintf(message, NET_MESSAGE_SIZE, "%.*s: %s", room, name, reason);
  return false;
}

// Where the hash and each part of the weights start in the file.
const size_t HASH_AT = 8 + 4 * 8;
// The parts follow each other without gaps: 393216 bytes of input weights (2 x 768 x 256), 512 of
// hidden biases, 8192 of output weights and 32 of output biases.
const size_t FT_BIAS_AT = NET_HEADER_BYTES + 2 * (size_t)NNUE_INPUTS * NNUE_HIDDEN;
const size_t OUT_WEIGHTS_AT = FT_BIAS_AT + 2 * NNUE_HIDDEN;
const size_t OUT_BIAS_AT = OUT_WEIGHTS_AT + 2 * (size_t)NNUE_BUCKETS * 2 * NNUE_HIDDEN;
static_assert(OUT_BIAS_AT + 4 * NNUE_BUCKETS == NET_FILE_BYTES, "the parts fill the file");

// The architecture words after the version, in the file's order.
struct ArchField {
  const char* name;
  uint32_t value;
};
// Reader and writer both walk this table, so its order is the file's layout. The seven words fill
// bytes 12 to 39, right up to the hash at 40; an eighth would overlap it unless HASH_AT moved too.
static const ArchField ARCH_FIELDS[] = {
    {"inputs", NNUE_INPUTS},         {"hidden size", NNUE_HIDDEN}, {"output buckets", NNUE_BUCKETS},
    {"activation", NNUE_ACTIVATION}, {"QA", NNUE_QA},              {"QB", NNUE_QB},
    {"scale", NNUE_SCALE},
};

// ReadNet with the bytes at hand (available) apart from the file's whole
// size (total), which a file longer than any net is not read to the end for.
static bool ReadNetSized(Net* net, const uint8_t* data, size_t available, uint64_t total,
                         const char* name, char* message) {
  const unsigned long long size = total;
  if (total == 0) return Refuse(message, name, "empty file");
  // The length is tested first so that memcmp never reads past a short input.
  if (available < sizeof NET_MAGIC || memcmp(data, NET_MAGIC, sizeof NET_MAGIC) != 0)
    return Refuse(message, name, "not a Sorlet network (bad magic)");
  if (available < NET_HEADER_BYTES)
    return Refuse(message, name, "truncated: %llu bytes, a network's header alone has %zu", size,
                  NET_HEADER_BYTES);
  const uint32_t version = Get32(data + 8);
  if (version != (uint32_t)NNUE_VERSION)
    return Refuse(message, name, "network version %u, this build reads version %d", version,
                  NNUE_VERSION);
  // The architecture is compared before the size, so a net with another hidden size is refused by
  // that field's name rather than as truncated or too long.
  for (size_t i = 0; i < sizeof ARCH_FIELDS / sizeof ARCH_FIELDS[0]; i++) {
    const uint32_t v = Get32(data + 12 + 4 * i);
    if (v != ARCH_FIELDS[i].value)
      return Refuse(message, name, "%s %u, this build has %u", ARCH_FIELDS[i].name, v,
                    ARCH_FIELDS[i].value);
  }
  if (total < NET_FILE_BYTES)
    return Refuse(message, name, "truncated: %llu bytes, a network of this architecture has %zu",
                  size, NET_FILE_BYTES);
  // Past this test total is exactly NET_FILE_BYTES, the length that the hash and all the reads
  // below count on.
  if (total > NET_FILE_BYTES)
    return Refuse(message, name,
                  "%llu bytes, a network of this architecture has %zu: data after the weights",
                  size, NET_FILE_BYTES);
  // The hash covers the weights alone; the header words were each compared above.
  const uint64_t stated = Get64(data + HASH_AT), hash = NetHash(data + NET_HEADER_BYTES, NET_WEIGHT_BYTES);
  if (hash != stated)
    return Refuse(message, name, "weights damaged: their hash is %016llx, the header says %016llx",
                  (unsigned long long)hash, (unsigned long long)stated);
  for (int b = 0; b < NNUE_BUCKETS; b++)
    for (int j = 0; j < 2 * NNUE_HIDDEN; j++) {
      // At the bound, 255 x 127 = 32385 still fits int16, whose top is 32767. A larger weight
      // could wrap in the AVX2 product and give a different sum from the portable path.
      const int w = Get16(data + OUT_WEIGHTS_AT + 2 * ((size_t)b * 2 * NNUE_HIDDEN + j));
      if (w < -NNUE_OUT_WEIGHT_MAX || w > NNUE_OUT_WEIGHT_MAX)
        return Refuse(message, name, "output weight %d (bucket %d, input %d) is outside -%d..%d", w,
                      b, j, NNUE_OUT_WEIGHT_MAX, NNUE_OUT_WEIGHT_MAX);
    }

  // Every check passed: only now is the net written.
  for (size_t i = 0; i < (size_t)NNUE_INPUTS * NNUE_HIDDEN; i++)
    net->ftWeights[i] = Get16(data + NET_HEADER_BYTES + 2 * i);
  for (int j = 0; j < NNUE_HIDDEN; j++) net->ftBias[j] = Get16(data + FT_BIAS_AT + 2 * j);
  for (int b = 0; b < NNUE_BUCKETS; b++)
    for (int j = 0; j < 2 * NNUE_HIDDEN; j++)
      net->outWeights[b][j] = Get16(data + OUT_WEIGHTS_AT + 2 * ((size_t)b * 2 * NNUE_HIDDEN + j));
  for (int b = 0; b < NNUE_BUCKETS; b++) net->outBias[b] = (int32_t)Get32(data + OUT_BIAS_AT + 4 * b);
  net->hash = hash;
  return true;
}

bool ReadNet(Net* net, const uint8_t* data, size_t size, const char* name, char* message) {
  return ReadNetSized(net, data, size, size, name, message);
}

bool ReadNetFile(Net* net, const char* path, char* message) {
  FILE* f = fopen(path, "rb");
  if (!f) return Refuse(message, path, "cannot open (%s)", strerror(errno));
  // One byte more than a net, to tell a longer file.
  const size_t room = NET_FILE_BYTES + 1;
  uint8_t* data = (uint8_t*)malloc(room);
  if (!data) {
    fclose(f);
    return Refuse(message, path, "no memory to read it");
  }
  // A short count is no error in itself: it means a file smaller than the buffer, which the size
  // checks then judge. Only ferror tells a failed read.
  const size_t got = fread(data, 1, room, f);
  bool ok;
  if (ferror(f)) {
    ok = Refuse(message, path, "cannot read (%s)", strerror(errno));
  } else {
    uint64_t total = got;
    // A full buffer means the file is too long, and the seek only finds its real size for the
    // message. If seeking fails, total stays one byte over a net's size and the file is refused
    // all the same.
    if (got == room && fseek(f, 0, SEEK_END) == 0) {
      const long end = ftell(f);
      if (end > 0) total = (uint64_t)end;
    }
    ok = ReadNetSized(net, data, got, total, path, message);
  }
  free(data);
  fclose(f);
  return ok;
}

// A source longer than the buffer is cut, and passing it through "%s" keeps a percent sign in a
// path from being read as a format.
static void SetSource(const char* source) { snprintf(nnueSource, sizeof nnueSource, "%s", source); }

bool LoadNetFile(const char* path, char* message) {
  if (!ReadNetFile(&nnueNet, path, message)) return false;
  SetSource(path);
  return true;
}

bool LoadNetBytes(const uint8_t* data, size_t size, const char* source, char* message) {
  if (!ReadNet(&nnueNet, data, size, source, message)) return false;
  SetSource(source);
  return true;
}

// The caller provides NET_FILE_BYTES at out.
void WriteNet(const Net* net, uint8_t* out) {
  memcpy(out, NET_MAGIC, sizeof NET_MAGIC);
  Put32(out + 8, NNUE_VERSION);
  for (size_t i = 0; i < sizeof ARCH_FIELDS / sizeof ARCH_FIELDS[0]; i++)
    Put32(out + 12 + 4 * i, ARCH_FIELDS[i].value);
  for (size_t i = 0; i < (size_t)NNUE_INPUTS * NNUE_HIDDEN; i++)
    Put16(out + NET_HEADER_BYTES + 2 * i, net->ftWeights[i]);
  for (int j = 0; j < NNUE_HIDDEN; j++) Put16(out + FT_BIAS_AT + 2 * j, net->ftBias[j]);
  for (int b = 0; b < NNUE_BUCKETS; b++)
    for (int j = 0; j < 2 * NNUE_HIDDEN; j++)
      Put16(out + OUT_WEIGHTS_AT + 2 * ((size_t)b * 2 * NNUE_HIDDEN + j), net->outWeights[b][j]);
  for (int b = 0; b < NNUE_BUCKETS; b++) Put32(out + OUT_BIAS_AT + 4 * b, (uint32_t)net->outBias[b]);
  // The hash goes in last because it is taken over the weight bytes just written to out.
  Put64(out + HASH_AT, NetHash(out + NET_HEADER_BYTES, NET_WEIGHT_BYTES));
}

bool WriteNetFile(const Net* net, const char* path, char* message) {
  uint8_t* bytes = (uint8_t*)malloc(NET_FILE_BYTES);
  if (!bytes) return Refuse(message, path, "no memory to write it");
  WriteNet(net, bytes);
  FILE* f = fopen(path, "wb");
  bool ok = f != nullptr;
  // Refuse is called here for its message alone, ok being false already.
  if (!ok) Refuse(message, path, "cannot create (%s)", strerror(errno));
  if (ok && fwrite(bytes, 1, NET_FILE_BYTES, f) != NET_FILE_BYTES) {
    ok = Refuse(message, path, "cannot write (%s)", strerror(errno));
  }
  // Buffered bytes may reach the disk only at fclose, so a full disk can first show here. The file
  // is closed even after a failed write, but the test of ok keeps the earlier message.
  if (f && fclose(f) != 0 && ok) ok = Refuse(message, path, "cannot write (%s)", strerror(errno));
  free(bytes);
  return ok;
}
