# The windows of Zerafin as a library (the tests drive them), and the program.
add_library(zerafin_app STATIC
  Shell.cpp Shell.h
  ModalWindow.cpp ModalWindow.h
  CommandLine.cpp CommandLine.h
  Main.cpp MainInput.cpp MainCalc.cpp Main.h
  MainTools.cpp
  platform/AppPaths.cpp platform/AppPaths.h
  platform/ExternalPrograms.cpp platform/ExternalPrograms.h
  platform/TerminationSignals.cpp platform/TerminationSignals.h
)
target_include_directories(zerafin_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/platform)
target_link_libraries(zerafin_app PUBLIC zerafin_grid zerafin_render zerafin_settings zerafin_formulalist chemlib
  desktop Qt6::Widgets Qt6::Network)
zerafin_warnings(zerafin_app)

add_executable(Zerafin Zerafin.cpp)
target_link_libraries(Zerafin PRIVATE zerafin_app)
zerafin_warnings(Zerafin)

# The help page lives beside the program.
add_custom_command(TARGET Zerafin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PROJECT_SOURCE_DIR}/resources/zerafin/ZerafinHelp.html $<TARGET_FILE_DIR:Zerafin>/ZerafinHelp.html)

include(${CMAKE_CURRENT_SOURCE_DIR}/dialogs/dialogs.cmake)

if(ZERAFIN_TESTS)
  add_subdirectory(tests)
endif()
if(ZERAFIN_BENCH)
  add_subdirectory(bench)
endif()
