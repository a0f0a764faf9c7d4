// The network's weights, the net in use, and the net file: reading it from
// memory or a file with every check, and writing it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "eval/nnue/arch.h"

// The weights in the file's order, rows aligned for the SIMD loads.
struct Net {
  alignas(64) int16_t ftWeights[NNUE_INPUTS * NNUE_HIDDEN];  // feature-major
  alignas(64) int16_t ftBias[NNUE_HIDDEN];
  alignas(64) int16_t outWeights[NNUE_BUCKETS][2 * NNUE_HIDDEN];  // "us" half, then "them"
  int32_t outBias[NNUE_BUCKETS];
  uint64_t hash;  // FNV-1a of the weights' bytes, as the header states it
};

// The file: magic, version, seven architecture words, the hash, the weights.
const char NET_MAGIC[8] = {'S', 'O', 'R', 'L', 'N', 'N', 'U', 'E'};
const size_t NET_HEADER_BYTES = 8 + 4 * 8 + 8;
const size_t NET_WEIGHT_BYTES = 2 * (size_t)NNUE_INPUTS * NNUE_HIDDEN + 2 * NNUE_HIDDEN +
                                2 * (size_t)NNUE_BUCKETS * 2 * NNUE_HIDDEN + 4 * NNUE_BUCKETS;
const size_t NET_FILE_BYTES = NET_HEADER_BYTES + NET_WEIGHT_BYTES;
// Room for a refusal: the file's name and the reason.
const int NET_MESSAGE_SIZE = 512;
const int NET_SOURCE_SIZE = 512;

// The net the evaluation reads: one per process, replaced only between
// searches. nnueSource names where it came from ("embedded" or a path);
// empty until a net is loaded.
extern Net nnueNet;
extern char nnueSource[NET_SOURCE_SIZE];

// Whether a net has been loaded: without one the weights are zeros.
inline bool NetLoaded() { return nnueSource[0] != '\0'; }

// FNV-1a, 64 bits, over n bytes.
uint64_t NetHash(const uint8_t* bytes, size_t n);

// Reads a net file's bytes into *net after checking the header against this
// build's architecture, the size, the hash and the output weights' bound.
// On a refusal *net is untouched, message (NET_MESSAGE_SIZE bytes) holds
// "name: reason" and the result is false.
bool ReadNet(Net* net, const uint8_t* data, size_t size, const char* name, char* message);

// ReadNet from a file; the file's path is the name.
bool ReadNetFile(Net* net, const char* path, char* message);

// Replace the net in use with the file's, or keep it and say why not.
bool LoadNetFile(const char* path, char* message);
// The same from bytes in memory, named source.
bool LoadNetBytes(const uint8_t* data, size_t size, const char* source, char* message);

// Writes net as a file's bytes (NET_FILE_BYTES of them) with the hash of
// the weights written; net->hash is not read.
void WriteNet(const Net* net, uint8_t* out);
// WriteNet to a file; false with the reason in message when it fails.
bool WriteNetFile(const Net* net, const char* path, char* message);
