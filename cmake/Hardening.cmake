# Debian's hardening flags, as dpkg-buildflags gives them with hardening=+all: stack protector,
# read-only relocations bound at start, position-independent executables, format-string checks,
# and _FORTIFY_SOURCE where the code is optimised (at -O0 it does nothing and glibc warns). Level
# 3 where the compiler has __builtin_dynamic_object_size (GCC 12, Clang 9 and later), else 2.
# Not in the sanitizer builds: the sanitizers replace the very functions FORTIFY wraps, and its
# checks would hide the faults they are there to find.
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

if(NOT QUORVAN_SANITIZE AND NOT QUORVAN_FUZZ)
  check_cxx_source_compiles("
    int main(int argc, char**) { char b[8]; return static_cast<int>(__builtin_dynamic_object_size(b, 0)) + argc; }"
    QUORVAN_HAS_DYNAMIC_OBJECT_SIZE)
  if(QUORVAN_HAS_DYNAMIC_OBJECT_SIZE)
    set(QUORVAN_FORTIFY_LEVEL 3)
  else()
    set(QUORVAN_FORTIFY_LEVEL 2)
  endif()
  # A compiler that defines its own level (Ubuntu's GCC) would otherwise warn of a redefinition.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${QUORVAN_FORTIFY_LEVEL}>")
endif()
