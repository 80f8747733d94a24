# Run after the page is linked (cmake -P): the service worker with the
# build's version in its cache name, the version being a digest of the
# page's own files, so any change of the game makes a new cache.
#   -DSOURCE=platform/web -DOUTPUT=build folder
file(SHA256 ${OUTPUT}/index.html html_digest)
file(SHA256 ${OUTPUT}/index.js script_digest)
file(SHA256 ${OUTPUT}/index.wasm wasm_digest)
file(READ ${SOURCE}/manifest.webmanifest manifest)
string(SHA256 digest "${html_digest}${script_digest}${wasm_digest}${manifest}")
string(SUBSTRING ${digest} 0 16 QUORVEX_BUILD_VERSION)
configure_file(${SOURCE}/sw.js.in ${OUTPUT}/sw.js @ONLY)
configure_file(${SOURCE}/manifest.webmanifest ${OUTPUT}/manifest.webmanifest COPYONLY)
