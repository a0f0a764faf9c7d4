// The net file the build names in SORLET_NET_FILE (the committed net unless
// it is told otherwise) is taken into the object by the assembler, and the
// build compiles this file again whenever that file changes.
#include "eval/nnue/embedded.h"

#include "eval/nnue/net.h"

#ifndef SORLET_NET_FILE
#error "SORLET_NET_FILE must name the net to embed (the build sets it)"
#endif

__asm__(
    ".pushsection .rodata\n"
    ".balign 64\n"
    ".globl sorletEmbeddedNet\n"
    ".hidden sorletEmbeddedNet\n"
    "sorletEmbeddedNet:\n"
    ".incbin \"" SORLET_NET_FILE "\"\n"
    ".globl sorletEmbeddedNetEnd\n"
    ".hidden sorletEmbeddedNetEnd\n"
    "sorletEmbeddedNetEnd:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" __attribute__((visibility("hidden"))) const uint8_t sorletEmbeddedNet[];
extern "C" __attribute__((visibility("hidden"))) const uint8_t sorletEmbeddedNetEnd[];

const uint8_t* EmbeddedNetBytes(size_t* size) {
  // Two symbols, not one array: their distance by address.
  *size = (size_t)((uintptr_t)sorletEmbeddedNetEnd - (uintptr_t)sorletEmbeddedNet);
  return sorletEmbeddedNet;
}

const char* EmbeddedNetFile() { return SORLET_NET_FILE; }

bool LoadEmbeddedNet(char* message) {
  size_t size;
  const uint8_t* bytes = EmbeddedNetBytes(&size);
  return LoadNetBytes(bytes, size, "embedded", message);
}
