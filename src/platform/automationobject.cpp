#include "automationobject.h"

AutomationObject::AutomationObject(QObject *parent) : QObject(parent) {}

AutomationObject::~AutomationObject() = default;
