# The settings dialog, its two table editors and the about box, built into the program's library.
set(ZERAFIN_DIALOGS ${CMAKE_CURRENT_LIST_DIR})
target_sources(zerafin_app PRIVATE
  ${ZERAFIN_DIALOGS}/GridRows.cpp ${ZERAFIN_DIALOGS}/GridRows.h
  ${ZERAFIN_DIALOGS}/ShortNameCheck.cpp ${ZERAFIN_DIALOGS}/ShortNameCheck.h
  ${ZERAFIN_DIALOGS}/CustomWeightCheck.cpp ${ZERAFIN_DIALOGS}/CustomWeightCheck.h
  ${ZERAFIN_DIALOGS}/NameAnimation.cpp ${ZERAFIN_DIALOGS}/NameAnimation.h
  ${ZERAFIN_DIALOGS}/EditorFiles.cpp ${ZERAFIN_DIALOGS}/EditorFiles.h
  ${ZERAFIN_DIALOGS}/DialogPlacement.cpp ${ZERAFIN_DIALOGS}/DialogPlacement.h
  ${ZERAFIN_DIALOGS}/NameValueGrid.cpp ${ZERAFIN_DIALOGS}/NameValueGrid.h
  ${ZERAFIN_DIALOGS}/ShortNameCellDelegate.cpp ${ZERAFIN_DIALOGS}/ShortNameCellDelegate.h
  ${ZERAFIN_DIALOGS}/CommonAbbreviations.cpp ${ZERAFIN_DIALOGS}/CommonAbbreviations.h
  ${ZERAFIN_DIALOGS}/ShortNameEditForm.cpp ${ZERAFIN_DIALOGS}/ShortNameEditForm.h
  ${ZERAFIN_DIALOGS}/CustomAW.cpp ${ZERAFIN_DIALOGS}/CustomAW.h
  ${ZERAFIN_DIALOGS}/Setting.cpp ${ZERAFIN_DIALOGS}/Setting.h
  ${ZERAFIN_DIALOGS}/AboutForm.cpp ${ZERAFIN_DIALOGS}/AboutForm.h
  ${CMAKE_CURRENT_SOURCE_DIR}/MainDialogs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/WindowTranslucency.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/WindowTranslucency.h
)
target_include_directories(zerafin_app PUBLIC ${ZERAFIN_DIALOGS})
# The common abbreviations the editor loads on request, built into the program.
qt_add_resources(zerafin_app zerafin_abbreviations PREFIX /zerafin
  BASE ${PROJECT_SOURCE_DIR}/resources/zerafin
  FILES ${PROJECT_SOURCE_DIR}/resources/zerafin/CommonAbbreviations.txt)

# The compositing-manager check asks the X server directly.
find_package(X11)
if(TARGET X11::xcb)
  target_link_libraries(zerafin_app PRIVATE X11::xcb)
  set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/WindowTranslucency.cpp
               APPEND PROPERTY COMPILE_DEFINITIONS ZERAFIN_HAVE_XCB)
endif()

# The version history opened from the about box lives beside the program, as the help page does.
add_custom_command(TARGET Zerafin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PROJECT_SOURCE_DIR}/resources/zerafin/ChangeLog.txt $<TARGET_FILE_DIR:Zerafin>/ChangeLog.txt)

if(ZERAFIN_TESTS)
  add_subdirectory(${ZERAFIN_DIALOGS}/tests ${CMAKE_CURRENT_BINARY_DIR}/dialogs-tests)
endif()
