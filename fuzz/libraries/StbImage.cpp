// stb_image compiled into the sprite fuzzer, with its coverage and sanitizers: the system's
// shared library is neither, so the fuzzer could not see inside the decoder it is aimed at.
// The game itself links the system's build.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
