# SPDX-License-Identifier: LGPL-3.0-or-later
# Names the built site: korvanda-build.js gives each file's size and
# SHA-256 and a version made from them all (the page checks the files it
# fetches against it), and sw.js is the service worker with that record in
# front, so that every new build is a new worker with a cache of its own.
#   cmake -DSITE=<site dir> -DWORKER=<web/sw.js> -P stamp-site.cmake
set(files index.html korvanda-page.js korvanda-loading.js korvanda-layout.js korvanda-input.js korvanda-words.js
          korvanda-offline.js korvanda-sha256.js korvanda-highlight.js korvanda-texts.js korvanda.css korvanda.js korvanda.wasm korvanda.data
          korvanda.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
set(entries "")
set(all "")
foreach(name ${files})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "${SITE}/${name} is missing")
  endif()
  file(SHA256 ${SITE}/${name} digest)
  file(SIZE ${SITE}/${name} size)
  list(APPEND entries "\"${name}\":{\"size\":${size},\"sha256\":\"${digest}\"}")
  string(APPEND all "${name} ${digest}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN entries "," entries)
set(record "self.korvandaBuild = {\"version\":\"${version}\",\"files\":{${entries}}};\n")
file(WRITE ${SITE}/korvanda-build.js "${record}")
file(READ ${WORKER} worker)
file(WRITE ${SITE}/sw.js "${record}${worker}")
