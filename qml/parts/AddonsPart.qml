import QtQuick 2.5
import "../elements"

// The accessories panel above the project list.
Addons {
    objectName: "addonsPanel"
}
