# The web app's icons, one FILE:SIZE:PURPOSE each (purpose as the manifest names it). A native
# build draws them (tools/icons), the browser build lists them in the manifest and the offline
# cache. The first is also the tab's icon, written into the page itself: keep it small.
set(AROMATICS_WEB_ICONS
  "icon-192.png:192:any"
  "icon-512.png:512:any"
  "icon-maskable-512.png:512:maskable")
