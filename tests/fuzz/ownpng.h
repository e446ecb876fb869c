// A PNG file made the way the program's writer makes one of a true-colour picture (its
// adaptive filters, its deflate coder in bands of about 256 KiB), on the host: "our own" file
// for the fuzzing run's corpus and the decoding benchmark.
#pragma once

#include <cstdint>
#include <vector>

// `rgb`: `height` rows top first of `width` pixels of 8-bit red, green, blue.
std::vector<uint8_t> OwnPng(int width, int height, const std::vector<uint8_t>& rgb);
