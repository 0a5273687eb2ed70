import QtQuick 2.5
import QtQuick.Window 2.2

// Records the locale that the framework's own texts and formats follow, then closes.
Window {
    id: probe

    width: 100
    height: 100
    visible: true
    title: "probe"

    onTitleChanged: {
        App.setValue("probe/locale", Qt.locale().name);
        App.setValue("probe/date", Qt.locale().standaloneMonthName(11));
        closer.start();
    }

    Timer {
        id: closer

        interval: 500
        onTriggered: probe.close()
    }
}
