#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The personal task slots: fifteen names, dates and Start/Stop states in the per-user store.
namespace AlertKeys {

using CommonKeys::S;
inline constexpr int SlotCount = 15;

inline constexpr Settings::Key Task[SlotCount] = {
    {S, "Task1"},  {S, "Task2"},  {S, "Task3"},  {S, "Task4"},  {S, "Task5"},
    {S, "Task6"},  {S, "Task7"},  {S, "Task8"},  {S, "Task9"},  {S, "Task10"},
    {S, "Task11"}, {S, "Task12"}, {S, "Task13"}, {S, "Task14"}, {S, "Task15"},
};
inline constexpr Settings::Key Date[SlotCount] = {
    {S, "Date1"},  {S, "Date2"},  {S, "Date3"},  {S, "Date4"},  {S, "Date5"},
    {S, "Date6"},  {S, "Date7"},  {S, "Date8"},  {S, "Date9"},  {S, "Date10"},
    {S, "Date11"}, {S, "Date12"}, {S, "Date13"}, {S, "Date14"}, {S, "Date15"},
};
// The caption of the slot's button, which names the action it offers: "Stop" means armed.
inline constexpr Settings::Key TaskCommand[SlotCount] = {
    {S, "TaskCommand1", "Start"},  {S, "TaskCommand2", "Start"},  {S, "TaskCommand3", "Start"},
    {S, "TaskCommand4", "Start"},  {S, "TaskCommand5", "Start"},  {S, "TaskCommand6", "Start"},
    {S, "TaskCommand7", "Start"},  {S, "TaskCommand8", "Start"},  {S, "TaskCommand9", "Start"},
    {S, "TaskCommand10", "Start"}, {S, "TaskCommand11", "Start"}, {S, "TaskCommand12", "Start"},
    {S, "TaskCommand13", "Start"}, {S, "TaskCommand14", "Start"}, {S, "TaskCommand15", "Start"},
};

// Slot numbers run from 1 to 15, as the keys are spelled.
inline const Settings::Key& taskKey(int slot) { return Task[slot - 1]; }
inline const Settings::Key& dateKey(int slot) { return Date[slot - 1]; }
inline const Settings::Key& commandKey(int slot) { return TaskCommand[slot - 1]; }

} // namespace AlertKeys
