# The Qt and standard headers that nearly every unit reads. Parsing them is a large share of each
# unit's compile time, so every library parses them once, and all test programs share one
# parse (their flags are the test-support library's, so its header can be reused).
set(VOREL_PRECOMPILED_HEADERS
  <QByteArray> <QObject> <QString> <QStringList>
  <algorithm> <cmath> <cstdint> <functional> <memory> <optional> <vector>)

option(VOREL_PRECOMPILE "Precompile the common Qt and standard headers" ON)

function(vorel_precompile_library name)
  if(VOREL_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${VOREL_PRECOMPILED_HEADERS})
  endif()
endfunction()

function(vorel_precompile_test_support name)
  if(VOREL_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${VOREL_PRECOMPILED_HEADERS} <gtest/gtest.h>)
  endif()
endfunction()

function(vorel_reuse_test_precompiled name support)
  if(VOREL_PRECOMPILE)
    target_precompile_headers(${name} REUSE_FROM ${support})
    # A test program's moc output is nearly always empty, and loading the header into it would
    # take ten times as long as compiling it.
    get_target_property(binary_dir ${name} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${name}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${name}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
