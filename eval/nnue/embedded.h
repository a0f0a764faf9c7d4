// The default net, built into the program from a file of the repository.
#pragma once
#include <cstddef>
#include <cstdint>

// The embedded file's bytes, and the path it was read from at build time.
const uint8_t* EmbeddedNetBytes(size_t* size);
const char* EmbeddedNetFile();
// Makes the embedded net the one in use (nnueSource "embedded"); false with
// the reason in message (NET_MESSAGE_SIZE bytes) when it is refused.
bool LoadEmbeddedNet(char* message);
