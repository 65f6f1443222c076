// The content service's types by name, for headers that only mention them (a component's static
// Reflect, a field codec, a check's list of problems); Content.h defines them.
#pragma once

namespace qf {

template <class T>
class TypeBuilder;
template <class F>
struct FieldCodec;
class FieldReader;
class ContentValue;
struct ContentProblem;

}  // namespace qf
