#pragma once
// Makes TIniEditor known to form descriptions, with its stored properties
// FileName and FileLocation. Safe to call more than once.
void RegisterIniEditorClass();
