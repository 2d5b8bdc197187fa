// tinygltf compiled into the model fuzzer, with its coverage and sanitizers: the system's shared
// library is neither, so the fuzzer could not see inside the reader it is aimed at. The game
// itself links the system's build.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
