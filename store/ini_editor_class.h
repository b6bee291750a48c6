#pragma once
// TIniEditor as form descriptions make it, with its stored properties
// FileName and FileLocation.
#include "platform/vcl/streaming/class_registry.h"

vcl::ClassInfo IniEditorClass();
