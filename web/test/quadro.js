// A frame between the platform and the activity, as some platforms put one there.
'use strict';
document.getElementById('dentro').src = new URLSearchParams(location.search).get('src');
