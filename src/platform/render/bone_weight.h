#pragma once
// The skinning of one vertex: up to four bones by index into the mesh's bind poses, each with its weight.
namespace trackway {

struct BoneWeight {
  int boneIndex0 = 0;
  int boneIndex1 = 0;
  int boneIndex2 = 0;
  int boneIndex3 = 0;
  float weight0 = 0.0f;
  float weight1 = 0.0f;
  float weight2 = 0.0f;
  float weight3 = 0.0f;

  friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

}  // namespace trackway
