/*
 * Defines a serializer class for each math type through one macro, tying the type to a number and
 * to the writer and reader methods that handle its body, and declares the map of their factories.
 */
#pragma once
// Serialisers of the engine's math value types: vectors, quaternion, colours, rectangle, bounds, matrix and
// gradients. Each body is a fixed sequence of floats (bytes for Color32).
#include "storage/save_kit_value_serializers.h"

namespace trackway {

// The two methods named in an entry must be a matching pair, since the body itself does not say
// how it is laid out. The numbers differ for the nine types from Vector2 to Matrix4x4, while the
// three gradient types share 255, so that number alone does not tell them apart.
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitVector2Serializer, Vector2, 10, WriteVector2, ReadVector2)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitVector3Serializer, Vector3, 11, WriteVector3, ReadVector3)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitVector4Serializer, Vector4, 12, WriteVector4, ReadVector4)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitQuaternionSerializer, Quaternion, 14, WriteQuaternion,
                                  ReadQuaternion)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitColorSerializer, Color, 13, WriteColor, ReadColor)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitColor32Serializer, Color32, 26, WriteColor32, ReadColor32)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitRectSerializer, Rect, 29, WriteRect, ReadRect)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitBoundsSerializer, Bounds, 30, WriteBounds, ReadBounds)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitMatrix4x4Serializer, Matrix4x4, 32, WriteMatrix4x4, ReadMatrix4x4)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitGradientAlphaKeySerializer, GradientAlphaKey, 255,
                                  WriteGradientAlphaKey, ReadGradientAlphaKey)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitGradientColorKeySerializer, GradientColorKey, 255,
                                  WriteGradientColorKey, ReadGradientColorKey)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitGradientSerializer, Gradient, 255, WriteGradient, ReadGradient)

const std::map<std::string, SaveKitInit::Factory>& SaveKitMathSerializerFactories();

}  // namespace trackway
