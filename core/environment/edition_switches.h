#pragma once

// The switches fixed for this build, the full intensive-care edition. Care events are the one
// switch that changes at run time; it lives with the care library (GetCareEventsOn).
inline constexpr bool IntensiveCareEdition = true;
inline constexpr bool PatientSupportEdition = true;
inline constexpr bool TemplateAndPatientTabs = true;
inline constexpr bool UndoEnabled = true;
inline constexpr bool NetworkPageAndTcpExport = true;
inline constexpr bool ReaderOnly = false;
inline constexpr bool AdverseEventActions = true;
inline constexpr bool LanguageChoice = true;
inline constexpr bool HideHistory = false;
inline constexpr bool DiagnosticFiles = false;
inline constexpr bool USEdition = false;
inline constexpr bool DemoDataGenerator = true;
inline constexpr bool MonitoringResearchData = true;
inline constexpr bool SeriesReduction = false;
// Days of data kept when series reduction is on.
inline constexpr double ReduceTimeLimitDays = 7.0;
