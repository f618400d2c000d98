#pragma once

// Start-up of the series math: registers the built-in operations in their lookup order. A
// second call changes nothing.
void RegisterSeriesMathOperations();
