.import "utils.js" as Utils
.import "common.js" as Common
.import "descripts.js" as Descripts
.import "totals.js" as Totals
.import "dealer.js" as Dealer
.import "rooms.js" as Rooms
.import "terms.js" as Terms
.import "quote.js" as Quote

// The project actions of the main window. Not a library: it runs in the context of
// main.qml and reaches the window and its parts by name (mainWindow, menuBar, modelMenu,
// mainPanel, addons, info, resultPanel and the dialogs). Each part has a loader there: such
// a name is null until the part is built, and mainWindow.build(its loader) builds it at once.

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

// The dealer's VAT rate in the settings, or null where none (or no readable one) is kept.
function storedVatRate() {
    return Terms.storedPercent(Number(storedText("seller/vatRate").trim() || "x"));
}

// Prices are taken with VAT unless the dealer has said otherwise.
function storedVatIncluded() {
    return storedText("seller/vatIncluded") !== "false";
}

function storedText(key) {
    var v = App.value(key);
    return v === undefined || v === null ? "" : String(v);
}

// An option a hand-written file leaves out shows as nothing, not as "undefined".
function optionText(value) {
    return value === undefined || value === null ? "" : String(value);
}

// The window title holds a bounded part of a long title: the window system refuses a huge one.
var SHOWN_OPTION_LENGTH = 200;

function shownOption(value) {
    var text = optionText(value);
    return text.length > SHOWN_OPTION_LENGTH ? text.substring(0, SHOWN_OPTION_LENGTH) + "\u2026" : text;
}

function projectName() {
    var name = "";
    if (hasOptions())
        name = shownOption(mainWindow.options.title) + " \u2116" + shownOption(mainWindow.options.number);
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

// The project list is built with the first project; until then it has no rows.
function hasRows() {
    return !!resultPanel && !resultPanel.isEmpty;
}

// Back at the state of its file (an undo can lead there), the project is unchanged again.
function resultChanged() {
    // rooms made before their rows are worth saving too
    mainWindow.needSave = (hasRows() || (!!resultPanel && resultPanel.specModel.hasRooms))
            && !resultPanel.specModel.atSaved;
    updateMenuEnabling();
    projectChanged();
}

// The recovery copy follows a changed project a few seconds after its last change, and goes
// once the project is saved or given up.
function projectChanged() {
    if (mainWindow.needSave)
        recoveryTimer.restart();
}

function needSaveChanged() {
    if (mainWindow.needSave) {
        recoveryTimer.restart();
    } else {
        recoveryTimer.stop();
        App.dropRecoveryCopy();
    }
}

function writeRecoveryCopy() {
    recoveryTimer.stop();
    if (mainWindow.needSave && hasOptions())
        App.writeRecoveryCopy(prepareData(true), mainWindow.fileName, mainWindow.fileStamp);
}

function updateMenuEnabling() {
    var rows = hasRows();
    menuBar.setEnabled("export", rows);
    menuBar.setEnabled("print", rows);
    menuBar.setEnabled("order", rows);
}

// The accessories take their prices when they are built, and when the window asks.
function updateAddonPrices() {
    if (!addons)
        return;
    addons.currency = mainWindow.currency;
    addons.eur = mainWindow.eur;
    addons.usd = mainWindow.usd;
    addons.updatePrices = true;
    addons.updatePrices = false;
}

// The store is written before the window's currency changes: the change re-prices the
// project list, which can retitle the window and so run ready(), which reads it back.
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
    return Descripts.textById(id);
}

function modelChosen(item) {
    if (!item)
        return;
    // the state builds the panels
    mainWindow.state = "calc";
    resultPanel.resetCalc();
    // The same model again changes no property, yet the emptied table needs its row back.
    if (mainPanel.currentElementId === item.rid)
        mainPanel.calc();
    else
        mainPanel.currentElementId = item.rid;
    resultPanel.currentTab = 0;
    info.caption = item.text;
    info.image = mainPanel.sample;
    info.info = modelDescription(item.rid);
    info.passport = item.text.toLowerCase();
}

function openSizing() {
    mainWindow.build(sizingDialogLoader);
    sizingDialog.exec(mainPanel.values(), mainWindow.currency, mainWindow.eur, mainWindow.usd);
}

// Sizing for a room of the project: its load is the requirement, and the choice goes into it.
function openSizingForRoom(id) {
    var room = resultPanel ? Rooms.roomById(resultPanel.specModel.rooms, id) : null;
    if (!room)
        return;
    mainWindow.build(mainPanelLoader);
    mainWindow.build(sizingDialogLoader);
    sizingDialog.exec(mainPanel.values(), mainWindow.currency, mainWindow.eur, mainWindow.usd,
                      room);
}

// The sized radiator becomes the panel's choice, as if picked by hand: its model in the
// model menu, then its type and sections; a pair goes into the calculation as two pieces.
// Sized for a room, it goes on into that room of the project list.
function sizingChosen(line, room) {
    for (var i = 0; i < Common.MODELS.length; ++i) {
        if (Common.MODELS[i].id === line.modelId && modelMenu.selectedItem !== modelMenu.item(i))
            modelMenu.selectItem(modelMenu.item(i));
    }
    mainPanel.applySize(line.typeIndex, line.sections);
    if (resultPanel.model.count > 0)
        resultPanel.model.setProperty(0, "amount", line.count);
    if (room && resultPanel.model.count > 0
            && Rooms.roomById(resultPanel.specModel.rooms, room.id))
        resultPanel.addResults(room.id);
}

// The dialog of a room of the project list (0: a new one, into which row `index` goes).
function openRoomDialog(room, index) {
    mainWindow.build(roomDialogLoader);
    roomDialog.exec(room ? Rooms.roomById(resultPanel.specModel.rooms, room) : null, index);
}

function roomAccepted(room, name, load, index) {
    resultPanel.roomAccepted(room, name, load, index);
}

// A row's own discount: empty for the project's.
function openRowDiscount(index) {
    var list = resultPanel.specModel;
    if (index < 0 || index >= list.count)
        return;
    mainWindow.build(rowDiscountLoader);
    var row = list.get(index);
    rowDiscountDialog.row = index;
    rowDiscountDialog.exec(row.hasDiscount ? Terms.percentText(row.discount) : "");
}

function rowDiscountAccepted(index, text) {
    var list = resultPanel.specModel;
    if (index < 0 || index >= list.count)
        return;
    var discount = String(text).trim() === "" ? null : Terms.percentFromText(text);
    if (discount === null && String(text).trim() !== "") {
        mainWindow.msg("Скидка на позицию: число процентов от 0 до 100 или пусто");
        return;
    }
    list.setRowDiscount(index, discount);
    resultChanged();
}

// The dealer's terms of the open project; a project without them starts from the dealer's
// VAT and two weeks from today.
function openTerms() {
    var list = resultPanel.specModel;
    mainWindow.build(termsDialogLoader);
    termsDialog.exec(list.terms ? list.terms
                                : Terms.defaultTerms(storedVatRate(), storedVatIncluded(),
                                                     new Date()),
                     list.terms !== null);
}

// The VAT rate and whether prices hold it are the dealer's: kept for the next project. Null
// leaves the project without terms.
function termsAccepted(terms) {
    if (terms) {
        App.setValue("seller/vatRate", terms.vatRate);
        App.setValue("seller/vatIncluded", terms.vatIncluded ? "true" : "false");
    }
    resultPanel.specModel.setTerms(terms);
    resultChanged();
}

function addonsToggled(checked) {
    if (checked) {
        mainWindow.lastState = mainWindow.state;
        mainWindow.state = "addon";
    } else {
        mainWindow.state = hasRows() ? "calc" : mainWindow.lastState;
    }
}

// Runs func once the changed project is saved or given up; stay runs instead when the user
// keeps the project (Cancel, a cancelled file dialog, a failed save). The question adds the
// note given, if any.
function checkSaveAndRun(func, stay, note) {
    if (!mainWindow.needSave) {
        func();
        return;
    }
    mainWindow.build(saveQuestionLoader);
    saveQuestion.pendingAction = { run: func, stay: stay };
    saveQuestion.informativeText = note || "";
    saveQuestion.open();
}

// A new project starts an empty history: the project it replaces cannot be brought back.
var NEW_PROJECT_NOTE = "Создание нового проекта отменить нельзя: несохраненные изменения "
        + "будут потеряны.";

function askNewProject() {
    checkSaveAndRun(newProject, undefined, NEW_PROJECT_NOTE);
}

// The box reports some answers twice (Save as two "accepted"), so the pending action is
// taken out first and a repeated answer finds none.
function takePendingAction() {
    if (!saveQuestion)
        return null;
    var pending = saveQuestion.pendingAction;
    saveQuestion.pendingAction = null;
    return pending;
}

// The one answer to the save question.
function runPendingAction(saveFirst) {
    var pending = takePendingAction();
    if (!pending)
        return;
    if (saveFirst && !saveProject()) {
        if (typeof pending.stay === "function")
            pending.stay();
        return;
    }
    if (typeof pending.run === "function")
        pending.run();
}

function dropPendingAction() {
    var pending = takePendingAction();
    if (pending && typeof pending.stay === "function")
        pending.stay();
}

// answer: "save", "discard" or anything else for keeping the project as it is. Taken up once
// the box has gone: a file dialog or a close from inside the box's own signal would run while
// it still shows.
function answerSaveQuestion(answer) {
    Qt.callLater(function() { takeAnswer(answer); });
}

function takeAnswer(answer) {
    if (answer === "save")
        runPendingAction(true);
    else if (answer === "discard")
        runPendingAction(false);
    else
        dropPendingAction();
}

// A close that has passed the save question; any other close request asks it first.
var closeAllowed = false;

// Closed once the save question has gone: a close while the box still shows would leave the
// program running without a window.
function closeWindow() {
    Qt.callLater(closeNow);
}

function closeNow() {
    closeAllowed = true;
    mainWindow.close();
    closeAllowed = false;
}

// Every way of closing the window comes here: its close button, the window manager, the keys.
function requestClose() {
    checkSaveAndRun(closeWindow);
}

function windowClosing(close) {
    if (closeAllowed)
        return;
    close.accepted = false;
    requestClose();
}

// Leaving the project for something outside the window (an update): onLeave once it is saved
// or given up, onStay when the user keeps it.
function leaveProject(onLeave, onStay) {
    checkSaveAndRun(onLeave, onStay);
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

// The open project as the new-project dialog shows it: a number a file holds as something
// else than a whole number shows as 0.
function dialogOptions(options) {
    var number = Number(options.number);
    return {
        title: optionText(options.title),
        number: Math.floor(number) === number && number >= 0 && number <= 999999 ? number : 0,
        date: options.date,
        name: optionText(options.name),
        phone: optionText(options.phone),
        email: optionText(options.email)
    };
}

function newProject() {
    mainWindow.build(projectDialogLoader);
    projectDialog.exec(hasOptions() ? dialogOptions(mainWindow.options) : defaultOptions());
}

function projectAccepted(record) {
    mainWindow.options = record;
    App.setValue("project/number", record.number);
    App.setValue("project/client", record.name);
    App.setValue("project/phone", record.phone);
    App.setValue("project/email", record.email);
    mainWindow.fileName = "";
    mainWindow.fileStamp = "";
    menuBar.setEnabled("addons", true);
    // the accessories view belongs to the project that is being replaced
    menuBar.addonsSelected = false;
    mainWindow.state = "main";
    mainWindow.build(resultPanelLoader);
    resultPanel.specModel.load([]);
    modelMenu.selectItem();
    resultPanel.currentTab = 0;
    resultChanged();
    updateTitle();
}

// The details the project dialog shows and sets; whatever else a file carried stays.
var DETAIL_KEYS = ["title", "number", "date", "name", "phone", "email"];

function projectProperties() {
    if (!hasOptions())
        return;
    mainWindow.build(propertiesDialogLoader);
    propertiesDialog.exec(dialogOptions(mainWindow.options));
}

function details(record) {
    var d = {};
    for (var i = 0; i < DETAIL_KEYS.length; ++i)
        d[DETAIL_KEYS[i]] = record[DETAIL_KEYS[i]];
    return d;
}

// The same details as the dialog would show them: a file's date text equals the same day.
function sameDetails(a, b) {
    for (var i = 0; i < DETAIL_KEYS.length; ++i) {
        var key = DETAIL_KEYS[i];
        var same = key === "date" ? Utils.dateToStr(a.date) === Utils.dateToStr(b.date)
                                  : optionText(a[key]) === optionText(b[key]);
        if (!same)
            return false;
    }
    return true;
}

// Only the details change: the list, its history and the file stay; one step to undo.
function propertiesAccepted(record) {
    if (!hasOptions())
        return;
    var before = details(mainWindow.options);
    var after = details(record);
    if (sameDetails(before, after))
        return;
    applyDetails(after);
    resultPanel.recordDetails(before, after);
}

// Changed in place: a new options object would be a new project, with a history of its own.
function applyDetails(values) {
    for (var i = 0; i < DETAIL_KEYS.length; ++i)
        mainWindow.options[DETAIL_KEYS[i]] = values[DETAIL_KEYS[i]];
    mainWindow.needSave = true;
    updateTitle();
    projectChanged();
}

function openProject() {
    var name = App.getOpenFileName(PROJECT_FILE_CAPTION);
    if (name === "")
        return;
    openProjectFile(name);
}

// What choosing a file in the open dialog leads to; also used for a file named on the
// command line.
function openProjectFile(name) {
    load(name);
    // accessories need a project to belong to; a failed first open leaves none
    menuBar.setEnabled("addons", hasOptions());
    updateMenuEnabling();
}

// True when the project went into a file; false when the user cancelled or the write failed.
function saveProject() {
    endEditing();
    if (mainWindow.fileName === "")
        return saveProjectAs();
    return save(mainWindow.fileName);
}

// Into a file the user names, which becomes the project's file.
function saveProjectAs() {
    endEditing();
    var name = App.getSaveFileName(PROJECT_FILE_CAPTION);
    if (name === "")
        return false;
    return save(name);
}

function focusedNumberBox() {
    var item = mainWindow.activeFocusItem;
    while (item && typeof item.finishTyping !== "function")
        item = item.parent;
    return item;
}

// A number box being typed into gives its value before the project is read.
function endEditing() {
    var box = focusedNumberBox();
    if (box)
        box.finishTyping();
}

// A press outside the box being typed into ends that typing; x and y in the window.
function pressedAt(x, y) {
    var box = focusedNumberBox();
    if (!box)
        return;
    var p = box.mapFromItem(null, x, y);
    if (p.x < 0 || p.y < 0 || p.x >= box.width || p.y >= box.height)
        box.finishTyping();
}

// The result panel's top stays where the splitter may put it whenever the window's height
// changes (a restore after a maximised drag would leave the panel below the window).
function keepResultPanelInside() {
    var panel = resultPanelLoader;
    var top = Math.max(mainWindow.minY, Math.min(panel.y, mainWindow.sceneHeight - 200));
    if (top !== panel.y)
        panel.y = top;
}

// The export lets events through while it runs: the second click of a double click
// arrives then, and is ignored rather than making a second document.
var exporting = false;

function exportTo(index) {
    if (exporting)
        return;
    exporting = true;
    try {
        endEditing();
        App.officeExport(index, quoteData());
        // said once the office program or a failure box has had the user's eye
        Dealer.noteUnreadableLogo();
    } finally {
        exporting = false;
    }
}

function printProject() {
    endEditing();
    App.print(quoteData());
    // said once the print dialog has gone, not under it
    Dealer.noteUnreadableLogo();
}

// The printed quote as a PDF file, without the print dialog; and sent on by e-mail.
function savePdf() {
    endEditing();
    Dealer.noteUnreadableLogo();
    App.savePdf(quoteData());
}

function sendByEmail() {
    endEditing();
    Dealer.noteUnreadableLogo();
    App.sendByEmail(quoteData());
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
    if (mainWindow.currency === 0) {
        setCurrency(1);
        return;
    }
    mainWindow.build(rateDialogLoader);
    rateDialog.exec(mainWindow.eur);
}

// A euro rate the user typed in, which rates arriving later must not undo.
var euroRateTyped = false;

function rateAccepted(text) {
    var rate = parseRate(text);
    if (rate === null) {
        mainWindow.build(rateErrorLoader);
        rateError.text = "\"" + text + "\" is invalid number value";
        rateError.open();
        return;
    }
    euroRateTyped = true;
    mainWindow.eur = rate;
    setCurrency(0);
}

// The day's rates came after the window appeared: every shown amount follows them. The
// project keeps its euro prices, so a project without changes stays without.
function ratesRefreshed(eur, usd, date) {
    var unchanged = !mainWindow.needSave;
    if (!euroRateTyped)
        mainWindow.eur = eur;
    mainWindow.usd = usd;
    if (unchanged && resultPanel) {
        resultPanel.specModel.markSaved();
        mainWindow.needSave = false;
    }
    updateAddonPrices();
    mainWindow.msg(date ? "Курсы ЦБ обновлены на " + date : "Курсы ЦБ обновлены");
}

// Project data record, saving and loading.

// Prices in euro when inEuro is given at all (saving), else in the display currency.
function prepareData(inEuro) {
    var euro = arguments.length > 0;
    var record = {};
    if (hasOptions()) {
        var options = mainWindow.options;
        // defined, not assigned: a key "__proto__" from a file stays a key
        for (var key in options) {
            if (Object.prototype.hasOwnProperty.call(options, key))
                Object.defineProperty(record, key, { value: options[key], writable: true,
                                                     enumerable: true, configurable: true });
        }
    }
    record.date = fileDate(record.date);
    record.signature = "KALVOR_V1";
    record.datestr = Utils.dateToStr(record.date);
    record.currency = Utils.currencyToStr(mainWindow.currency);
    var list = resultPanel.specModel;
    var rows = Common.recordSpec(list.records(), euro ? 1 : mainWindow.currency,
                                 mainWindow.eur, mainWindow.usd, list.terms);
    record.spec = rows.spec;
    record.total = rows.total;
    // optional keys: a project without them is written as before
    if (list.hasRooms)
        record.rooms = Rooms.storedRooms(list.rooms);
    else
        delete record.rooms;
    if (list.terms)
        record.terms = Terms.storedTerms(list.terms);
    else
        delete record.terms;
    return record;
}

// The record of the printed and exported quote: the totals, the rooms as group lines, the
// discounts, VAT and validity.
function quoteData() {
    var list = resultPanel.specModel;
    return Quote.withTerms(Totals.withTotals(prepareData()), {
        rows: list.records(), rooms: list.rooms, roomFigures: list.roomFigures,
        terms: list.terms, total: list.total,
        currency: mainWindow.currency, eur: mainWindow.eur, usd: mainWindow.usd,
        currencyName: Utils.currencyToStr(mainWindow.currency)
    });
}

// Another window (or program) may have written the file since this one read or wrote it.
function overwriteAllowed(name) {
    if (name !== mainWindow.fileName || mainWindow.fileStamp === "")
        return true;
    var now = App.fileStamp(name);
    return now === "" || now === mainWindow.fileStamp || App.confirmOverwrite(name);
}

// A date text from a file goes back in the file's own form (local time, no zone, no fraction):
// a text with a zone or a fraction becomes the instant it names.
function fileDate(date) {
    if (typeof date !== "string" || !/^\s*\d{4,}-\d{2}-\d{2}[T ].*([.Z+]|\d-\d)/.test(date))
        return date;
    var instant = new Date(date.trim());
    return isNaN(instant.getTime()) ? date : instant;
}

function save(name) {
    if (!overwriteAllowed(name))
        return false;
    if (!App.save(name, prepareData(true))) {
        // a read-only file, a full disk, a folder gone: the edits can still go elsewhere
        return App.offerSaveAs(name) && saveProjectAs();
    }
    mainWindow.fileStamp = App.fileStamp(name);
    mainWindow.fileName = name;
    resultPanel.specModel.markSaved();
    mainWindow.needSave = false;
    return true;
}

// The box names this many rows at most, so that its button stays on the screen.
var LEFT_OUT_NAMED = 10;

function leftOutText(rows) {
    var lines = ["Не все позиции спецификации удалось загрузить. Пропущены:"];
    var named = Math.min(rows.length, LEFT_OUT_NAMED);
    for (var i = 0; i < named; ++i)
        lines.push("позиция " + rows[i].number + ": "
                   + (rows[i].articul !== "" ? rows[i].articul.substring(0, 60) : "без артикула"));
    if (rows.length > named)
        lines.push("и ещё " + (rows.length - named));
    lines.push("При повторном сохранении проекта эти позиции будут удалены из файла.");
    return lines.join("\n");
}

function storedArticul(stored) {
    return stored !== null && typeof stored === "object" && typeof stored.articul === "string"
            ? stored.articul : "";
}

function showLoadError(text) {
    mainWindow.build(loadErrorLoader);
    loadError.text = text;
    loadError.open();
}

// Header fields that hold something else than a text (an object, a number) read as empty.
var HEADER_TEXTS = ["title", "date", "name", "phone", "email"];

function readHeader(record) {
    for (var i = 0; i < HEADER_TEXTS.length; ++i) {
        var key = HEADER_TEXTS[i];
        if (record[key] !== undefined && record[key] !== null && typeof record[key] !== "string")
            record[key] = "";
    }
}

function load(name) {
    var started = Date.now();
    var record = App.load(name);
    if (typeof record === "string") {
        // a file that a kill left damaged may have its project in a recovery copy
        if (!restoreRecoveryCopy(name))
            showLoadError(record);
        return;
    }
    showRecord(record, name, App.fileStamp(name), started);
}

// A copy that a program left behind when it ended without saving or giving up its changes:
// for that file, or for any project with "". True when it was brought back, modified.
function restoreRecoveryCopy(fileName) {
    var copy = App.recoveredProject(fileName);
    if (!copy.record)
        return false;
    showRecord(copy.record, copy.fileName, copy.fileStamp);
    menuBar.setEnabled("addons", true);
    updateMenuEnabling();
    // the file does not hold these rows: no undo leads to an unchanged project
    resultPanel.specModel.forgetSaved();
    mainWindow.needSave = true;
    return true;
}

// At the start, before anything the command line opens.
function offerRecovery() {
    restoreRecoveryCopy("");
}

// The project of a record read from a file (or a recovery copy): `name` becomes the window's
// file with the stamp it had; `started`, when given, is when the open began.
function showRecord(record, name, stamp, started) {
    readHeader(record);
    mainWindow.options = record;
    mainWindow.build(resultPanelLoader);
    var results = resultPanel;
    var problem = "";
    var rows = [];
    if (Array.isArray(record.spec)) {
        var leftOut = [];
        var spec = record.spec;
        var made = {};
        for (var i = 0; i < spec.length; ++i) {
            var row = Common.loadedRow(spec[i], rows.length, made);
            if (row)
                rows.push(row);
            else
                leftOut.push({ number: i + 1, articul: storedArticul(spec[i]) });
        }
        if (leftOut.length > 0)
            problem = leftOutText(leftOut);
    } else {
        problem = "Спецификация в файле повреждена, позиции не загружены.\n"
                + "При повторном сохранении проекта спецификация будет пустой.";
    }
    // One insertion for all rows, with a history of the project's own.
    results.specModel.load(rows, { rooms: Rooms.readRooms(record.rooms),
                                   terms: Terms.readTerms(record.terms, storedVatRate(),
                                                          storedVatIncluded()) });
    // The information column's slide began with the open: what is left of it shows now.
    mainWindow.build(infoLoader);
    if (started !== undefined)
        info.slideSince(started);
    if (!modelMenu.selectedItem)
        modelMenu.selectFirstItem();
    // the accessories view belongs to the project that is being replaced
    menuBar.addonsSelected = false;
    mainWindow.state = "calc";
    info.slideDuration = info.slideTime;
    mainWindow.needSave = false;
    mainWindow.fileName = name;
    mainWindow.fileStamp = stamp;
    results.currentTab = 1;
    if (problem !== "") {
        showLoadError(problem);
    }
}
