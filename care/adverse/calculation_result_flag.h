#pragma once

#include <cstdint>

// What went wrong while a formula was evaluated. One flag variable serves every node of one
// evaluation; a node that meets a domain error writes it and gives 0.
enum TCalculationResultFlag : uint8_t { crfOK, crfComplex, crfInfinity, crfNegativeInfinity, crfNAN, crfUndefined };
