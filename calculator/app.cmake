# The windows of Zerafin as a library (the tests drive them), and the program.
add_library(zerafin_app STATIC
  Shell.cpp Shell.h
  ModalWindow.cpp ModalWindow.h
  CommandLine.cpp CommandLine.h
  Main.cpp MainInput.cpp MainCalc.cpp MainDetail.cpp MainShell.cpp Main.h
  FormulaReadings.cpp FormulaReadings.h
  CandidateItemDelegate.cpp CandidateItemDelegate.h
  MainTools.cpp
  FormulaInput.cpp FormulaInput.h
  AppWindows.cpp AppWindows.h
  ClipboardFormula.cpp ClipboardFormula.h BalloonTexts.h
  TrayRules.cpp TrayRules.h Tray.cpp Tray.h
  CompactCandidates.cpp CompactCandidates.h
  SimpleAutoHide.cpp SimpleAutoHide.h Simple.cpp Simple.h
  platform/AppIcon.cpp platform/AppIcon.h
  platform/AppPaths.cpp platform/AppPaths.h
  platform/BalloonSender.cpp platform/BalloonSender.h
  platform/ClipboardWatch.cpp platform/ClipboardWatch.h
  platform/ExternalPrograms.cpp platform/ExternalPrograms.h
  platform/TerminationSignals.cpp platform/TerminationSignals.h
)
target_include_directories(zerafin_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/platform)
target_link_libraries(zerafin_app PUBLIC zerafin_grid zerafin_input zerafin_render zerafin_settings zerafin_help
  zerafin_formulalist chemlib desktop Qt6::Widgets Qt6::Network)
zerafin_warnings(zerafin_app)
# Zerafin's icon at every size, built into the program.
set(zerafin_icon_files)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND zerafin_icon_files ${PROJECT_SOURCE_DIR}/resources/zerafin/zerafin-${size}.png)
endforeach()
qt_add_resources(zerafin_app zerafin_icons PREFIX /zerafin
  BASE ${PROJECT_SOURCE_DIR}/resources/zerafin FILES ${zerafin_icon_files})

add_executable(Zerafin Zerafin.cpp)
target_link_libraries(Zerafin PRIVATE zerafin_app)
zerafin_warnings(Zerafin)

# The manual (Zerafin.qch) is compiled beside the program.
add_dependencies(Zerafin zerafin_manual)

include(${CMAKE_CURRENT_SOURCE_DIR}/dialogs/dialogs.cmake)

if(ZERAFIN_TESTS)
  add_subdirectory(tests)
endif()
if(ZERAFIN_BENCH)
  add_subdirectory(bench)
endif()
