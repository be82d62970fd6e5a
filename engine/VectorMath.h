#pragma once

/** Logarithms, powers of two, sines and cosines of whole runs, four at a time, from glibc's
    vector maths library (libmvec) where the build has it and the processor has AVX2 and FMA.
    Its results are within a few units in the last place of the C library's scalar functions,
    not equal to them; the engine uses them only where the build has the library and the
    processor the instructions (see Kestrune::BlockPathFeatures).

    Plain functions over arrays, so that the translation unit compiled for AVX2 shares no inline
    code with the rest of the engine. */
namespace VectorMath
{
/** values[i] = log10 (values[i]) for i below count. */
void log10Run (double* values, int count) noexcept;

/** values[i] = exp2 (values[i]) for i below count. */
void exp2Run (double* values, int count) noexcept;

/** sines[i] = sin (angles[i]) and cosines[i] = cos (angles[i]) for i below count; sines may be angles. */
void sinCosRun (double* sines, double* cosines, const double* angles, int count) noexcept;
} // namespace VectorMath
