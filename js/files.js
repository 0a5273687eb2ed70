.pragma library

// The local path of a "file:" address, or "" for anything else.
function localPath(url) {
    var match = /^file:\/\/([^\/]*)(\/.*)$/i.exec(String(url));
    if (!match)
        return "";
    var path;
    try {
        path = decodeURIComponent(match[2]);
    } catch (e) {
        return "";
    }
    // file:///C:/... names a drive, file://server/... a share
    if (/^\/[A-Za-z]:\//.test(path))
        path = path.substring(1);
    if (match[1] !== "" && match[1].toLowerCase() !== "localhost")
        path = "//" + match[1] + path;
    return path;
}

// The project file among dropped addresses: exactly one, named "*.epr"; else "".
function projectPath(urls) {
    if (!urls || urls.length !== 1)
        return "";
    var path = localPath(urls[0]);
    return /[^\/]\.epr$/i.test(path) ? path : "";
}
