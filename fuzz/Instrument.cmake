# Included by the top-level CMakeLists.txt before the libraries when RB_FUZZ is ON: every
# library the fuzz targets link is built with coverage feedback for libFuzzer and with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any undefined behaviour stops the run
# like a crash, so the fuzzer keeps the input that caused it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "RB_FUZZ needs clang (libFuzzer); configure with the 'fuzz' preset or "
                      "-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 (see ./fuzz.sh)")
endif()
set(RB_SANITIZERS "address,undefined")
add_compile_options(-fsanitize=fuzzer-no-link,${RB_SANITIZERS} -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=${RB_SANITIZERS})
