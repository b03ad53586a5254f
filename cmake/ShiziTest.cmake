# shizi_add_qtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l] [ENVIRONMENT K=V ...])
# One QtTest executable run by CTest on the offscreen platform, with no X
# display so that the display services use their in-memory backend.
function(shizi_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DISPLAY=;QT_LOGGING_RULES=qt.qpa.*=false;${T_ENVIRONMENT}"
    LABELS "${T_LABELS}"
    TIMEOUT 300)
endfunction()
