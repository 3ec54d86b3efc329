# One place for the language level, the warnings and Qt's safety defines, so every
# target of the project is built the same way.
add_library(kelp_common INTERFACE)
target_compile_features(kelp_common INTERFACE cxx_std_17)
target_include_directories(kelp_common INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(kelp_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER)
target_compile_options(kelp_common INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
if(KELP_WERROR)
  target_compile_options(kelp_common INTERFACE -Werror)
endif()
if(KELP_SANITIZE)
  target_compile_options(kelp_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kelp_common INTERFACE -fsanitize=address,undefined)
endif()
if(KELP_FUZZ)
  target_compile_options(kelp_common INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(kelp_common INTERFACE -fsanitize=address,undefined)
endif()
