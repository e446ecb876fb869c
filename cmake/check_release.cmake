# Checks the program file: in every build a Windows program that may use more than 2 GB of
# address space (large-address-aware, as 64-bit programs are anyway); in a release build one
# stripped file of at most LIMIT bytes.
# Usage: cmake -DFILE=<exe> -DLIMIT=<bytes> -DCONFIG=<configuration> -P check_release.cmake

# A little-endian number of `length` bytes at `offset`.
function(read_number offset length out)
  file(READ "${FILE}" hex OFFSET ${offset} LIMIT ${length} HEX)
  set(value 0)
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "${i} * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The COFF header follows "PE\0\0"; a stripped file has no symbol table in it.
read_number(60 4 pe)
file(READ "${FILE}" signature OFFSET ${pe} LIMIT 4 HEX)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${FILE} is not a Windows program")
endif()
# COFF characteristics: IMAGE_FILE_LARGE_ADDRESS_AWARE (0x0020).
math(EXPR characteristics_at "${pe} + 22")
read_number(${characteristics_at} 2 characteristics)
math(EXPR large "${characteristics} & 32")
if(NOT large)
  message(FATAL_ERROR "the program is not large-address-aware (characteristics ${characteristics})")
endif()
message(STATUS "${FILE}: large-address-aware")

if(NOT CONFIG MATCHES "^(Release|MinSizeRel)$")
  message(STATUS "not a release build (${CONFIG}): no size to check")
  return()
endif()
file(SIZE "${FILE}" size)
message(STATUS "${FILE}: ${size} bytes (at most ${LIMIT})")
if(size GREATER LIMIT)
  message(FATAL_ERROR "the program is ${size} bytes, more than ${LIMIT}")
endif()
math(EXPR symbols_at "${pe} + 16")
read_number(${symbols_at} 4 symbols)
if(NOT symbols EQUAL 0)
  message(FATAL_ERROR "the program carries ${symbols} symbols: not stripped")
endif()
