// The help menu's flows: the user guide, the seller's details, about the program. Not a
// library: it runs in the context of main.qml and reaches the window and its parts by name.

var SELLER_KEYS = ["name", "address", "phone", "email", "logo"];
var LICENCE = "Свободная программа под лицензией MIT (файл LICENSE). \u00a9 2026 Дорнвик.";

function help(index) {
    if (index === 0) {
        openGuide();
    } else if (index === 1) {
        mainWindow.build(sellerDialogLoader);
        sellerDialog.exec(App.sellerDetails());
    } else if (index === 2) {
        mainWindow.build(aboutDialogLoader);
        aboutDialog.exec(aboutText());
    }
}

function openGuide() {
    var path = App.guidePath();
    if (!App.fileExists(path) || !App.shellExecute(path))
        mainWindow.msg("Руководство пользователя не открылось: " + path);
}

function sellerAccepted(details) {
    App.setSellerDetails(details);
    noteUnreadableLogo();
}

// The quote falls back to the maker's banner when the seller's logo cannot be read.
function noteUnreadableLogo() {
    var logo = String(App.sellerDetails().logo);
    if (logo !== "" && !App.pictureReadable(logo))
        mainWindow.msg("Логотип продавца не читается (" + logo
                       + "): в документах будет баннер производителя");
}

function aboutText() {
    var info = App.aboutInfo();
    var rates = info.ratesDate !== ""
            ? "Курсы валют на " + info.ratesDate + ", источник: " + info.ratesSource
            : "Курсы валют: " + info.ratesSource;
    return [App.title(), "Версия " + info.version, rates,
            "Евро: " + mainWindow.eur + " руб., доллар США: " + mainWindow.usd + " руб.",
            "", LICENCE].join("\n");
}
