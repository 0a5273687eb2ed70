import QtQuick 2.5
import QtTest 1.1
import "../support"

// The help drop-down in the real main window with the real App: the seller's details entered
// and kept, the about box, the user guide that this test run has no copy of.
Item {
    id: top

    width: 100
    height: 100

    MainWindowCase {

        function choose(index) {
            mouseClick(part("help"));
            tryCompare(part("helpMenu"), "height", 3 * 58 + 4);
            mouseClick(findChild(part("helpMenu"), "helpEntry" + index));
            tryCompare(part("helpMenu"), "visible", false);
        }

        function cleanup() {
            App.setSellerDetails({ name: "", address: "", phone: "", email: "", logo: "" });
            finish();
        }

        name: "HelpMenu"

        function test_seller_details_are_kept() {
            start();
            choose(1);
            var dialog = part("sellerDialog");
            tryCompare(dialog, "visible", true);
            var fields = { sellerNameField: "ИП Кузнецов", sellerAddressField: "г. Тверь",
                           sellerPhoneField: "8 900", sellerEmailField: "kuz@example.org",
                           sellerLogoField: TestEnv.path() + "/none.png" };
            for (var name in fields)
                findChild(dialog.contentItem, name).text = fields[name];
            mouseClick(findChild(dialog.contentItem, "sellerSaveButton"));
            tryCompare(dialog, "visible", false);
            var stored = App.sellerDetails();
            compare(stored.name, "ИП Кузнецов");
            compare(stored.address, "г. Тверь");
            compare(stored.phone, "8 900");
            compare(stored.email, "kuz@example.org");
            compare(stored.logo, TestEnv.path() + "/none.png");
            // the logo cannot be read: the status line says so at once
            verify(findChild(part("statusLine"), "message").text.indexOf("Логотип продавца не читается") === 0);

            // opened again, the dialog shows what is kept; cancelling changes nothing
            choose(1);
            tryCompare(dialog, "visible", true);
            compare(findChild(dialog.contentItem, "sellerNameField").text, "ИП Кузнецов");
            findChild(dialog.contentItem, "sellerNameField").text = "другой";
            mouseClick(findChild(dialog.contentItem, "sellerCancelButton"));
            tryCompare(dialog, "visible", false);
            compare(App.sellerDetails().name, "ИП Кузнецов");
        }

        function test_about_names_version_rates_and_licence() {
            start();
            choose(2);
            var dialog = part("aboutDialog");
            tryCompare(dialog, "visible", true);
            var text = findChild(dialog.contentItem, "aboutText").text;
            verify(text.indexOf("Версия " + Qt.application.version) >= 0, text);
            verify(text.indexOf("Курсы валют") >= 0, text);
            verify(text.indexOf("Евро: 91.79 руб.") >= 0, text);
            verify(text.indexOf("лицензией MIT") >= 0, text);
            mouseClick(findChild(dialog.contentItem, "aboutOkButton"));
            tryCompare(dialog, "visible", false);
        }

        function test_missing_guide_is_reported() {
            start();
            choose(0);
            // the test program's folder holds no guide: nothing is opened, the status line says so
            compare(findChild(part("statusLine"), "message").text,
                    "Руководство пользователя не открылось: " + App.guidePath());
            compare(TestEnv.openedFiles().length, 0);
        }
    }
}
