// The formula engine: plain functions over texts and fixed arrays with a little global state.
#pragma once

#include "alternatives.h"
#include "casesearch.h"
#include "check.h"
#include "composition.h"
#include "elements.h"
#include "evaluator.h"
#include "formats.h"
#include "formula_reading.h"
#include "hill.h"
#include "isotope_pattern.h"
#include "normalize.h"
#include "readers.h"
#include "shortnames.h"
#include "unsaturation.h"
#include "utf8.h"
