import QtQuick 2.5
import QtTest 1.1
import "../../qml"
import "../../qml/widgets"

Item {
    id: root

    width: 400
    height: 300

    Fonts { id: fonts }

    Fonts {
        id: brokenFonts
        robotoBoldSource: "qrc:///fonts/Roboto/Missing.ttf"
        banderaProBoldSource: "qrc:///fonts/none.otf"
    }

    Text {
        id: fallbackText
        text: "Проба"
        font.family: brokenFonts.fontRobotoBold
    }

    BlueButton { id: shortButton; x: 10; y: 10; text: "Ок" }
    BlueButton { id: longButton; x: 10; y: 50; text: "Добавить результаты в спецификацию" }
    BlueButton { id: fixedButton; x: 10; y: 90; width: 100; text: "Отмена" }

    ScrollButton { id: scrollDown; x: 200; y: 10 }
    ScrollButton { id: scrollUp; x: 230; y: 10; down: false; hoverColor: "#e46657" }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    TestCase {
        name: "Fonts"
        when: windowShown

        function test_families_published() {
            tryCompare(fonts, "fontRobotoBold", "Roboto");
            // the Roboto files declare one family; their weight tells them apart
            compare(fonts.fontRobotoMedium, "Roboto");
            compare(fonts.fontRobotoBlack, "Roboto");
            compare(fonts.fontRobotoRegular, "Roboto");
            compare(fonts.fontRobotoBoldCondensed, "Roboto Condensed");
            compare(fonts.fontBanderaProBold, "PT Serif");
            compare(fonts.fontBanderaProThinItalic, "PT Serif");
            compare(fonts.defFont, "Arial");
        }

        function test_missing_font_leaves_name_empty() {
            tryCompare(brokenFonts, "fontRobotoMedium", "Roboto");
            compare(brokenFonts.fontRobotoBold, "");
            compare(brokenFonts.fontBanderaProBold, "");
            // the text falls back to the default family rather than to nothing
            verify(fallbackText.implicitWidth > 0);
        }
    }

    TestCase {
        name: "BlueButton"
        when: windowShown

        function init() {
            shortButton.enabled = true;
            clickSpy.clear();
            clickSpy.target = shortButton;
        }

        function test_size_follows_text() {
            compare(shortButton.height, 30);
            var caption = findChild(shortButton, "caption");
            compare(shortButton.width, caption.implicitWidth + 30);
            verify(longButton.width > shortButton.width + 100);
            compare(fixedButton.width, 100);
        }

        function test_click_and_offsets() {
            var face = findChild(shortButton, "face");
            mouseMove(shortButton, 5, 5);
            tryCompare(face, "x", -1);
            mousePress(shortButton, 5, 5);
            compare(face.x, 1);
            compare(face.y, 1);
            mouseRelease(shortButton, 5, 5);
            compare(clickSpy.count, 1);
            compare(face.x, -1);
            mouseMove(root, 390, 290);
            tryCompare(face, "x", 0);
        }

        function test_release_outside_still_clicks() {
            mousePress(shortButton, 5, 5);
            mouseRelease(shortButton, 300, 250);
            compare(clickSpy.count, 1);
        }

        function test_disabled_ignores_clicks() {
            shortButton.enabled = false;
            var caption = findChild(shortButton, "caption");
            verify(Qt.colorEqual(caption.color, "lightgray"));
            mouseClick(shortButton, 5, 5);
            compare(clickSpy.count, 0);
            shortButton.enabled = true;
            verify(Qt.colorEqual(caption.color, "white"));
            mouseClick(shortButton, 5, 5);
            compare(clickSpy.count, 1);
        }
    }

    TestCase {
        name: "ScrollButton"

        function test_states_from_the_host() {
            compare(scrollDown.width, 18);
            compare(scrollDown.height, 18);
            var face = findChild(scrollDown, "face");
            verify(String(findChild(scrollDown, "arrow").source).indexOf("/img/scroll-down.png") > 0);
            verify(String(findChild(scrollUp, "arrow").source).indexOf("/img/scroll-up.png") > 0);
            verify(Qt.colorEqual(face.color, "transparent"));
            scrollDown.hovered = true;
            verify(Qt.colorEqual(face.color, "#424246"));
            compare(face.x, -1);
            scrollDown.pressed = true;
            compare(face.x, 1);
            compare(face.y, 1);
            scrollDown.hovered = false;
            scrollDown.pressed = false;
            compare(face.x, 0);
            scrollUp.hovered = true;
            verify(Qt.colorEqual(findChild(scrollUp, "face").color, "#e46657"));
        }
    }
}
