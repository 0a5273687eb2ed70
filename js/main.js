.import "utils.js" as Utils
.import "currency.js" as Currency
.import "common.js" as Common

// The project actions of the main window. Not a library: it runs in the context of
// main.qml and reaches the window and its parts through their ids (mainWindow,
// menuBar, modelMenu, mainPanel, addons, info, resultPanel and the dialogs).

var PROJECT_FILE_CAPTION = "Файл проекта";
var DEFAULT_PROJECT_TITLE = "Винтажные радиаторы";

function hasOptions() {
    return mainWindow.options !== undefined && mainWindow.options !== null;
}

// Settings come back as texts from the store; an empty or foreign text counts as `fallback`.
function storedWholeNumber(key, fallback) {
    var text = String(App.value(key)).trim();
    if (!/^[+-]?\d+$/.test(text))
        return fallback;
    return parseInt(text, 10);
}

function storedText(key) {
    var v = App.value(key);
    return v === undefined || v === null ? "" : String(v);
}

function projectName() {
    var name = "";
    if (hasOptions())
        name = mainWindow.options.title + " \u2116" + mainWindow.options.number;
    var file = mainWindow.fileName;
    if (file !== "")
        name += " [" + file.substring(file.lastIndexOf("/") + 1) + "]";
    if (mainWindow.needSave)
        name += "*";
    return name;
}

function updateTitle() {
    mainWindow.title = App.title(projectName());
}

function resultChanged() {
    mainWindow.needSave = !resultPanel.isEmpty;
    updateMenuEnabling();
}

function updateMenuEnabling() {
    var hasRows = !resultPanel.isEmpty;
    menuBar.setEnabled("export", hasRows);
    menuBar.setEnabled("print", hasRows);
    menuBar.setEnabled("order", hasRows);
}

function updateAddonPrices() {
    addons.updatePrices = true;
    addons.updatePrices = false;
}

// The store is written before the window's currency changes: the change re-prices the
// specification, which can retitle the window and so run ready(), which reads it back.
function setCurrency(code) {
    App.setValue("currency", code);
    mainWindow.currency = code;
}

function ready() {
    var code = storedWholeNumber("currency", 0);
    if (code < 0 || code > 2)
        code = 0;
    setCurrency(code);
    updateAddonPrices();
}

function sceneCompleted() {
    menuBar.setEnabled("save", false);
    menuBar.setEnabled("export", false);
    menuBar.setEnabled("print", false);
    menuBar.setEnabled("addons", false);
}

// The model descriptions arrive with the information panel; until then a model has none.
function modelDescription(id) {
    return "";
}

function modelChosen(item) {
    if (!item)
        return;
    mainWindow.state = "calc";
    resultPanel.resetCalc();
    mainPanel.currentElementId = item.rid;
    resultPanel.currentTab = 0;
    info.caption = item.text;
    info.image = mainPanel.sample;
    info.info = modelDescription(item.rid);
    info.passport = item.text.toLowerCase();
}

function addonsToggled(checked) {
    if (checked) {
        mainWindow.lastState = mainWindow.state;
        mainWindow.state = "addon";
    } else {
        mainWindow.state = resultPanel.isEmpty ? mainWindow.lastState : "calc";
    }
}

function checkSaveAndRun(func) {
    if (!mainWindow.needSave) {
        func();
        return;
    }
    saveQuestion.pendingAction = func;
    saveQuestion.open();
}

function runPendingAction(saveFirst) {
    var func = saveQuestion.pendingAction;
    saveQuestion.pendingAction = null;
    if (saveFirst)
        saveProject();
    if (typeof func === "function")
        func();
}

function dropPendingAction() {
    saveQuestion.pendingAction = null;
}

function closeWindow() {
    mainWindow.close();
}

function defaultOptions() {
    return {
        title: DEFAULT_PROJECT_TITLE,
        number: storedWholeNumber("project/number", 0) + 1,
        date: new Date(),
        name: storedText("project/client"),
        phone: storedText("project/phone"),
        email: storedText("project/email")
    };
}

function newProject() {
    projectDialog.exec(hasOptions() ? mainWindow.options : defaultOptions());
}

function projectAccepted(record) {
    mainWindow.options = record;
    App.setValue("project/number", record.number);
    App.setValue("project/client", record.name);
    App.setValue("project/phone", record.phone);
    App.setValue("project/email", record.email);
    mainWindow.fileName = "";
    menuBar.setEnabled("addons", true);
    // the accessories view belongs to the project that is being replaced
    menuBar.addonsSelected = false;
    mainWindow.state = "main";
    resultPanel.specModel.clear();
    resultPanel.recalcSumms();
    modelMenu.selectItem();
    resultPanel.currentTab = 0;
    resultChanged();
    updateTitle();
}

function openProject() {
    var name = App.getOpenFileName(PROJECT_FILE_CAPTION);
    if (name === "")
        return;
    load(name);
    // accessories need a project to belong to; a failed first open leaves none
    menuBar.setEnabled("addons", hasOptions());
    updateMenuEnabling();
}

function saveProject() {
    if (mainWindow.fileName === "") {
        var name = App.getSaveFileName(PROJECT_FILE_CAPTION);
        if (name !== "")
            save(name);
    } else {
        save(mainWindow.fileName);
    }
}

function exportTo(index) {
    App.officeExport(index, prepareData());
}

function printProject() {
    App.print(prepareData());
}

// A rate is a plain decimal with a point, blanks around it allowed; it must be a
// finite number above zero, since a zero or negative rate prices everything wrongly.
function parseRate(text) {
    var t = String(text).trim();
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t))
        return null;
    var rate = Number(t);
    if (!isFinite(rate) || rate <= 0)
        return null;
    return rate;
}

function changeCurrency() {
    if (mainWindow.currency === 0)
        setCurrency(1);
    else
        rateDialog.exec(mainWindow.eur);
}

function rateAccepted(text) {
    var rate = parseRate(text);
    if (rate === null) {
        rateError.text = "\"" + text + "\" is invalid number value";
        rateError.open();
        return;
    }
    mainWindow.eur = rate;
    setCurrency(0);
}

// Project data record, saving and loading.

function prepareData(inEuro) {
    var euro = arguments.length > 0;
    var record = {};
    if (hasOptions()) {
        for (var key in mainWindow.options)
            record[key] = mainWindow.options[key];
    }
    record.signature = "KALVOR_V1";
    record.datestr = Utils.dateToStr(record.date);
    record.currency = Utils.currencyToStr(mainWindow.currency);
    var radiatorKeys = ["modelType", "sectionCount", "colorType", "connectionType", "stdColor",
                        "ralColor", "patina", "tempIn", "tempOut", "tempAir"];
    var spec = [];
    var total = 0;
    var list = resultPanel.specModel;
    for (var i = 0; i < list.count; ++i) {
        var row = list.get(i);
        var isAddons = !!row.isAddons;
        var price = euro ? row.price : Currency.fromEuro(row.price);
        var r = {
            id: isAddons ? i : row.id,
            idstr: i + 1,
            articul: row.articul,
            amount: row.amount,
            caption: row.caption,
            isAddons: isAddons
        };
        if (!isAddons) {
            for (var k = 0; k < radiatorKeys.length; ++k)
                r[radiatorKeys[k]] = row[radiatorKeys[k]];
        }
        var summ = price * row.amount;
        total += summ;
        r.price = Utils.splitDigits(price, 1);
        r.summ = Utils.splitDigits(summ, 1);
        spec.push(r);
    }
    record.spec = spec;
    record.total = Utils.splitDigits(total, 1);
    return record;
}

function save(name) {
    if (App.save(name, prepareData(true))) {
        mainWindow.fileName = name;
        mainWindow.needSave = false;
    }
}

function load(name) {
    var record = App.load(name);
    if (typeof record === "string") {
        loadError.text = record;
        loadError.open();
        return;
    }
    mainWindow.options = record;
    var list = resultPanel.specModel;
    list.clear();
    var rows = record.spec || [];
    for (var i = 0; i < rows.length; ++i) {
        var stored = rows[i];
        if (stored.isAddons) {
            list.append({ id: stored.id, isAddons: true, articul: String(stored.articul),
                          caption: "", price: 0, amount: stored.amount });
            continue;
        }
        var values = {};
        var keys = ["modelType", "sectionCount", "colorType", "connectionType", "stdColor",
                    "ralColor", "patina", "tempIn", "tempOut", "tempAir"];
        for (var k = 0; k < keys.length; ++k)
            values[keys[k]] = stored[keys[k]];
        values.sectionCount = String(values.sectionCount);
        var computed = Common.calculate(stored.id, values);
        if (!computed)
            continue;
        computed.isAddons = false;
        computed.amount = stored.amount;
        list.append(computed);
    }
    resultPanel.recalcSumms();
    if (!modelMenu.selectedItem)
        modelMenu.selectFirstItem();
    mainWindow.state = "calc";
    mainWindow.needSave = false;
    mainWindow.fileName = name;
    resultPanel.currentTab = 1;
}
