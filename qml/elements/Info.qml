import QtQuick 2.5

// Stand-in for the information panel: holds what the window hands it.
Item {
    property string caption: ""
    property string image: ""
    property string passport: ""
    property string info: ""

    width: 300
}
