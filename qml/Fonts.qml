import QtQuick 2.5

// Loads the program's own fonts and publishes their family names; a font that does
// not load leaves its name empty, so texts using it fall back to the default family.
Item {
    id: fonts

    property url robotoBoldSource: "qrc:///fonts/Roboto/Roboto-Bold.ttf"
    property url robotoBoldCondensedSource: "qrc:///fonts/Roboto/Roboto-BoldCondensed.ttf"
    property url robotoMediumSource: "qrc:///fonts/Roboto/Roboto-Medium.ttf"
    property url robotoBlackSource: "qrc:///fonts/Roboto/Roboto-Black.ttf"
    property url robotoRegularSource: "qrc:///fonts/Roboto/Roboto-Regular.ttf"
    property url banderaProBoldSource: "qrc:///fonts/BanderaPro/BanderaPro-Bold.otf"
    property url banderaProThinItalicSource: "qrc:///fonts/BanderaPro/BanderaProThin-Italic.otf"
    property url banderaProSource: "qrc:///fonts/BanderaPro/BanderaPro.otf"

    readonly property string fontRobotoBold: familyOf(robotoBold)
    readonly property string fontRobotoBoldCondensed: familyOf(robotoBoldCondensed)
    readonly property string fontRobotoMedium: familyOf(robotoMedium)
    readonly property string fontRobotoBlack: familyOf(robotoBlack)
    readonly property string fontRobotoRegular: familyOf(robotoRegular)
    readonly property string fontBanderaProBold: familyOf(banderaProBold)
    readonly property string fontBanderaProThinItalic: familyOf(banderaProThinItalic)
    readonly property string defFont: "Arial"

    function familyOf(loader) {
        return loader.status === FontLoader.Ready ? loader.name : "";
    }

    visible: false
    width: 0
    height: 0

    FontLoader { id: robotoBold; source: fonts.robotoBoldSource }
    FontLoader { id: robotoBoldCondensed; source: fonts.robotoBoldCondensedSource }
    FontLoader { id: robotoMedium; source: fonts.robotoMediumSource }
    FontLoader { id: robotoBlack; source: fonts.robotoBlackSource }
    FontLoader { id: robotoRegular; source: fonts.robotoRegularSource }
    FontLoader { id: banderaProBold; source: fonts.banderaProBoldSource }
    FontLoader { id: banderaProThinItalic; source: fonts.banderaProThinItalicSource }
    FontLoader { id: banderaPro; source: fonts.banderaProSource }
}
