/*
 * Start-up of the network evaluation, whose result is the net load's alone.
 */
#include "eval/nnue/nnue.h"

bool InitNnue(char* message) {
  ChooseNnuePath();
  return LoadEmbeddedNet(message);
}
