.pragma library

// Undo and redo over the changes of a list: a step is what one user action changed, each
// change the rows taken out at a position and the rows put in there (an edited row is one of
// each). A step keeps only the rows it changed, so the history's size follows its edits, not
// the list's. `saved` is the number of steps applied when the list was as its file has it, or
// -1 once no undo or redo leads back there.

var LIMIT = 100;

function create() {
    return { steps: [], index: 0, open: null, saved: 0 };
}

// One change into the step being made; an edit after an undo drops what could have been
// redone, and with it a saved state that lay there.
function record(history, at, removed, added) {
    if (!history.open) {
        history.open = [];
        if (history.steps.length > history.index)
            history.steps.splice(history.index);
        if (history.saved > history.index)
            history.saved = -1;
    }
    history.open.push({ at: at, removed: removed, added: added });
}

// A change of the project's details (title, number, date, client) into the step being made;
// it takes no row of the list.
function recordDetails(history, before, after) {
    record(history, -1, before, after);
    history.open[history.open.length - 1].details = true;
}

// A change of something the list keeps beside its rows (its rooms, its terms), named by kind.
function recordSetting(history, kind, before, after) {
    record(history, -1, before, after);
    history.open[history.open.length - 1].kind = kind;
}

// The step being made is complete: the oldest goes beyond the limit.
function close(history) {
    if (!history.open)
        return;
    history.steps.push(history.open);
    history.open = null;
    if (history.steps.length > LIMIT) {
        history.steps.shift();
        history.saved = history.saved > 0 ? history.saved - 1 : -1;
    }
    history.index = history.steps.length;
}

function isOpen(history) {
    return history.open !== null;
}

function canUndo(history) {
    return history.index > 0;
}

function canRedo(history) {
    return history.index < history.steps.length;
}

// The changes to take back, last first, each to be put back by revert(); null when there is
// nothing to undo.
function undo(history) {
    close(history);
    if (!canUndo(history))
        return null;
    --history.index;
    return history.steps[history.index].slice().reverse();
}

// The changes to make again, in their order; null when there is nothing to redo.
function redo(history) {
    close(history);
    if (!canRedo(history))
        return null;
    return history.steps[history.index++];
}

// What a change takes out and puts in at its position, when undone (back) or made again.
function taken(change, back) {
    return back ? change.added : change.removed;
}

function given(change, back) {
    return back ? change.removed : change.added;
}

function atSaved(history) {
    return history.open === null && history.index === history.saved;
}

function markSaved(history) {
    close(history);
    history.saved = history.index;
}

function forgetSaved(history) {
    history.saved = -1;
}
