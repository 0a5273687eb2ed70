.pragma library

// Undo and redo over snapshots of the project list: `states` is the list of states, `index`
// the one shown. A state is any value that JSON can write; equal states are one step.

var LIMIT = 100;

function create(state) {
    return { states: [state], texts: [JSON.stringify(state)], index: 0 };
}

// The state after an edit; false when it is the state already shown.
function record(history, state) {
    var text = JSON.stringify(state);
    if (history.texts[history.index] === text)
        return false;
    history.states.splice(history.index + 1);
    history.texts.splice(history.index + 1);
    history.states.push(state);
    history.texts.push(text);
    if (history.states.length > LIMIT) {
        history.states.shift();
        history.texts.shift();
    }
    history.index = history.states.length - 1;
    return true;
}

// The state shown, as it reads back once shown (a list may give its rows back in another form).
function replaceCurrent(history, state) {
    history.states[history.index] = state;
    history.texts[history.index] = JSON.stringify(state);
}

function canUndo(history) {
    return history.index > 0;
}

function canRedo(history) {
    return history.index < history.states.length - 1;
}

// The state to show, or null when there is nothing to undo (redo).
function undo(history) {
    if (!canUndo(history))
        return null;
    --history.index;
    return history.states[history.index];
}

function redo(history) {
    if (!canRedo(history))
        return null;
    ++history.index;
    return history.states[history.index];
}
