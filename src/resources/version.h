// The program's version: the one place it is set. The resource script builds the version
// record from it, and CMake reads it for the project and the package's name.
#pragma once

#define PICTOREL_VERSION_MAJOR 1
#define PICTOREL_VERSION_MINOR 0
#define PICTOREL_VERSION_PATCH 0
// The record's text form: major, a point, and the minor number in two digits.
#define PICTOREL_VERSION_TEXT "1.00"
