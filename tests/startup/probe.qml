import QtQuick 2.8
import QtQuick.Window 2.2

// Records what the host hands the main window, in the order it arrives, then closes.
Window {
    id: probe

    property real eur: 1.0
    property real usd: 1.0
    property string seen: ""

    width: 100
    height: 100
    visible: true
    title: "probe"

    // what the host asks of the window for a command line
    function openFile(name) { App.setValue("probe/opened", name); }
    function msg(message, timeout) { App.setValue("probe/message", message + " (" + timeout + ")"); }

    onEurChanged: seen += "eur;"
    onUsdChanged: seen += "usd;"
    onTitleChanged: {
        App.setValue("probe/order", seen + "title");
        App.setValue("probe/eur", eur);
        App.setValue("probe/usd", usd);
        App.setValue("probe/title", title);
        closer.start();
    }

    Item {
        id: content

        anchors.fill: parent
    }

    // Closes once the start-up is over and the event loop runs.
    Timer {
        id: closer

        interval: 500
        onTriggered: {
            // known once the first frame is drawn
            App.setValue("probe/renderer", content.GraphicsInfo.api === GraphicsInfo.Software
                         ? "software" : "other " + content.GraphicsInfo.api);
            probe.close();
        }
    }
}
