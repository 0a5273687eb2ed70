import QtQuick 2.5
import "../../js/files.js" as Files

// Takes one project file dropped from a file manager.
DropArea {
    id: area

    signal projectDropped(string path)

    keys: ["text/uri-list"]
    onEntered: drag.accepted = Files.projectPath(drag.urls) !== ""
    onDropped: {
        var path = Files.projectPath(drop.urls);
        if (path === "")
            return;
        drop.acceptProposedAction();
        // after the drop has ended: opening may ask the save question first
        Qt.callLater(area.projectDropped, path);
    }
}
