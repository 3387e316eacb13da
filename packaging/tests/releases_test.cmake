# The metainfo's releases read from a change log: dated and undated versions, items continued on
# indented lines, Chinese punctuation in the notes, characters XML reserves.
# Run: cmake -DWORK=<folder> -P releases_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../Releases.cmake)
set(changelog ${WORK}/ChangeLog.txt)
file(WRITE ${changelog} "Zerafin 版本历史
================

6.6.0（开发中，尚未发布）
- 第一项，分两行
  写完。
- 含有 <尖括号> & 符号

6.5.0（2026-01-31，正式版）
- 旧的一项
")
zerafin_appstream_releases(${changelog} xml)

function(expect text)
  string(FIND "${xml}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "missing: ${text}\nin:\n${xml}")
  endif()
endfunction()
expect("<release version=\"6.6.0\" date=\"")
expect("type=\"development\">")
expect("<li>第一项，分两行写完。</li>")
expect("<li>含有 &lt;尖括号&gt; &amp; 符号</li>")
expect("<release version=\"6.5.0\" date=\"2026-01-31\" type=\"stable\">")
expect("<li>旧的一项</li>")
string(REGEX MATCHALL "<release " releases "${xml}")
list(LENGTH releases count)
string(REGEX MATCHALL "</release>" closed "${xml}")
list(LENGTH closed closed_count)
if(NOT count EQUAL 2 OR NOT closed_count EQUAL 2)
  message(FATAL_ERROR "expected two releases, each closed:\n${xml}")
endif()
